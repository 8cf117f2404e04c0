#pragma once

#include "markings/slurs.h"
#include "model/note_site.h"
#include "tex/pen.h"

namespace kwt {

/// Widths of grace notes, in heads.
inline constexpr float kSingleGraceWidth = 1.3333F;
inline constexpr float kBeamedGraceStep = 1.0F;
inline constexpr float kGraceAccidentalWidth = 0.4F;

/// Writes one grace group, with its slur to or from the main note. `site` is the note that the group stands
/// next to: its owner, or for a "GW" group the note after the owner if the bar has one. `headWidth` is the
/// system's, in points; the staff's size scales it. A group that starts a notes block of its own expects the
/// pitch letters to have been started afresh. A slurred group before its note takes the highest free slur
/// number; with none free the run stops.
void writeGraceGroup(GraceGroup& group, const NoteSite& site, float headWidth, SlurWriter& slurs, Pen& pen);

/// Starts the slur from a note to its after-group, if it has a slurred one. With no slur number free the run
/// stops.
void startAfterGraceSlur(const NoteSite& site, SlurWriter& slurs, Pen& pen);

}  // namespace kwt
