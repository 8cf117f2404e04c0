#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/note_site.h"
#include "notes/beams/beam_state.h"
#include "notes/system_state.h"
#include "tex/pen.h"

namespace kwt {

/// Writes beams, tuplet numbers and brackets, two-note tremolos, and the notes under them. It lives for a
/// pass, because a jumped beam can cross a bar line. For each note of a voice with beam groups in the bar,
/// the bar writer calls `open`, and later `noteText`; the other voices have nothing for it.
class BeamWriter {
 public:
  BeamWriter(bool tupletPackage, Pen& pen) : tupletPackage_(tupletPackage), pen_(pen) {}

  void startBlock() {}
  void startBar(BarLayout& bar, const SystemMetrics& system, FigureDrops& drops);

  /// Writes what opens a beam group at this note, if anything does, and sets the site's `beamStem` while the
  /// voice is inside a beam group.
  void open(NoteSite& site, int segment);

  /// The value as which the chord notes of this note are printed.
  int chordDuration(const NoteSite& site) const;

  /// The text of a note of a beam group, which may be empty. Nothing for any other note.
  std::optional<std::string> noteText(NoteSite& site, int segment);

  bool operator==(const BeamWriter& other) const = default;

 private:
  VoiceBeams& voiceBeams(const NoteSite& site);
  const VoiceBeams* voiceBeamsIfAny(const NoteSite& site) const;
  void startGroup(NoteSite& site, int segment, VoiceBeams& beams);

  bool tupletPackage_;
  Outside<Pen> pen_;
  BarLayout* bar_ = nullptr;
  const SystemMetrics* system_ = nullptr;
  FigureDrops* drops_ = nullptr;
  std::vector<VoiceBeams> voices_;  // by the voice's number
  JumpedBeam jump_;
};

}  // namespace kwt
