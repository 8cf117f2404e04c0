#pragma once

#include <span>
#include <string>
#include <vector>

#include "midi/midi_score.h"
#include "model/layout.h"
#include "notation/score.h"
#include "support/console.h"
#include "tex/document.h"

namespace kwt {

/// The parts of a layout that a stretch of a writing pass has read, as indices. The rest of the layout, all
/// but its systems and pages, is read by every pass.
struct LayoutReads {
  std::vector<int> systems;       // read whole
  std::vector<int> systemStarts;  // only their first bar
  std::vector<int> pages;
};

/// The spacing of a system, known once the system is complete.
struct SettledSystem {
  int system = 0;
  float pointsPerSkip = 0;
};

/// What a writing pass tells beyond its document and its MIDI.
struct PassRecord {
  std::vector<SettledSystem> settled;  // in the order settled
  LayoutReads reads;
};

/// The spacing of each system of a layout of `systemCount` systems, from what a pass settled.
std::vector<float> spacingsOf(std::span<const SettledSystem> settled, int systemCount);

/// Runs the writing pass: the whole piece goes into `document` and `midi`. Progress is shown if `verbose`.
/// Returns the spacing of each system: the points that one skip really gets there.
std::vector<float> writeScore(const Score& score, const Layout& layout, const std::string& jobName,
                              TexDocument& document, MidiScore& midi, Console& console, bool verbose);

/// The spacing of each system under `layout`, which is what the optimiser judges a layout by. The pass runs
/// as for the document, with its checks and messages, but it keeps no text and collects no MIDI.
std::vector<float> rateSystems(const Score& score, const Layout& layout, Console& console);

}  // namespace kwt
