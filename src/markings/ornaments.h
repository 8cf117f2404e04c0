#pragma once

#include <optional>

#include "model/note_site.h"
#include "tex/pen.h"

namespace kwt {

/// Writes the ornaments of a main note as one piece, clear of an up slur at `slurLevel`. The ")" of a dotted
/// note is left to the note itself.
inline void writeOrnaments(const NoteSite& /*site*/, std::optional<Level> /*slurLevel*/, Pen& /*pen*/) {}

}  // namespace kwt
