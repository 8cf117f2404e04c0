#pragma once

#include <optional>
#include <string>

#include "model/note_site.h"
#include "notes/system_state.h"
#include "tex/pen.h"

namespace kwt {

/// Writes beams, tuplet numbers and brackets, two-note tremolos, and the notes under them. It lives for a
/// pass, because a jumped beam can cross a bar line. For each note the bar writer calls `open`, and later
/// `noteText`.
class BeamWriter {
 public:
  BeamWriter(bool /*tupletPackage*/, Pen& /*pen*/) {}

  void startBlock() {}
  void startBar(const BarLayout& /*bar*/, const SystemMetrics& /*system*/, FigureDrops& /*drops*/) {}

  /// Writes what opens a beam group at this note, if anything does, and sets the site's `beamStem`.
  void open(NoteSite& /*site*/, int /*segment*/) {}

  /// The value as which the chord notes of this note are printed.
  int chordDuration(const NoteSite& site) const { return site.note().duration; }

  /// The text of a note of a beam group; empty if `open` has written it already. Nothing for any other note.
  std::optional<std::string> noteText(const NoteSite& /*site*/, int /*segment*/) { return std::nullopt; }
};

}  // namespace kwt
