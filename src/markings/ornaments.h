#pragma once

#include <optional>
#include <span>
#include <string>

#include "model/note_site.h"
#include "tex/pen.h"

namespace kwt {

/// The head whose ornaments are written: the main note, or one of its chord notes.
struct OrnamentedHead {
  Level level = 0;          // where the head is written
  int duration = 0;         // the value that selects the long fermata and whether there is a stem to clear
  bool clearsBeam = false;  // its ornaments stand at the note's `markLevel`, clear of the beam
  std::optional<Level> slurLevel;         // an up slur at the note, which the ornaments must clear
  bool dotTakesRightParenthesis = false;  // a ")" moves the dot, which the note's own macro writes
};

/// The ornaments of one head as one piece: each a macro and the pitch at which it stands. Empty without
/// ornaments, or with only a ")" that the dot takes.
std::string ornamentText(std::span<const Ornament> ornaments, const NoteSite& site,
                         const OrnamentedHead& head, PitchText& pitch);

/// Writes the ornaments of a main note as one piece, clear of an up slur at `slurLevel`. The ")" of a dotted
/// note is left to the note itself.
void writeOrnaments(const NoteSite& site, std::optional<Level> slurLevel, Pen& pen);

}  // namespace kwt
