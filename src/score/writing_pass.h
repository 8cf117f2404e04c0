#pragma once

#include <string>
#include <vector>

#include "midi/midi_score.h"
#include "model/layout.h"
#include "notation/score.h"
#include "support/console.h"
#include "tex/document.h"

namespace kwt {

/// Runs the writing pass: the whole piece goes into `document` and `midi`. Progress is shown if `verbose`.
/// Returns the spacing of each system: the points that one skip really gets there.
std::vector<float> writeScore(const Score& score, const Layout& layout, const std::string& jobName,
                              TexDocument& document, MidiScore& midi, Console& console, bool verbose);

/// The spacing of each system under `layout`, which is what the optimiser judges a layout by. The pass runs
/// as for the document, with its checks and messages, but it keeps no text and collects no MIDI.
std::vector<float> rateSystems(const Score& score, const Layout& layout, Console& console);

}  // namespace kwt
