#pragma once

#include "model/note.h"
#include "tex/output_line.h"

namespace kwt {

/// "XS" and "X:" move notes sideways: the text before the first note moved, and after the last.
void writeShiftStarts(const UserSpacing& spacing, OutputLine& line);
void writeShiftEnds(const UserSpacing& spacing, OutputLine& line);

/// Whether a note has texts before or after it for such a move; most notes have none.
inline bool movesSideways(const UserSpacing& spacing) {
  return spacing.shift || spacing.groupStart || spacing.groupEnd;
}

}  // namespace kwt
