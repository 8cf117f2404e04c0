#pragma once

#include "model/note.h"
#include "tex/output_line.h"

namespace kwt {

/// "XS" and "X:" move notes sideways: the text before the first note moved, and after the last.
void writeShiftStarts(const UserSpacing& spacing, OutputLine& line);
void writeShiftEnds(const UserSpacing& spacing, OutputLine& line);

}  // namespace kwt
