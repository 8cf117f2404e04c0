/*
 * Writes the TeX offsets that shift a note or a group of notes sideways, and the opposite offsets
 * that undo them. Both directions round the same way before the sign is changed, so equal amounts
 * cancel exactly.
 */
#include "notes/user_shift.h"

#include <cmath>

#include "support/number_format.h"

namespace kwt {
namespace {

/// Rounded once to tenths of a point, so that the closing text takes back exactly what the opening gave.
float roundedShift(float points) {
  // Halves go away from zero on both sides: 1.26 becomes 1.3 and -1.26 becomes -1.3.
  return std::copysign(std::trunc(std::abs(points) * 10 + 0.5F) / 10, points);
}

void writeOffset(float points, OutputLine& line) {
  // The limits lie between two tenths, so a small float error in 9.9 or 10.0 cannot select the
  // wrong width.
  constexpr float kWidestThreeCharacters = 9.95F;
  constexpr float kWidestNegativeThree = -0.95F;
  const int width = points < -kWidestThreeCharacters                                   ? 5
                    : points < kWidestNegativeThree || points > kWidestThreeCharacters ? 4
                                                                                       : 3;
  line.add("\\off{", fixed(points, width, 1), "pt}");
}

}  // namespace

void writeShiftStarts(const UserSpacing& spacing, OutputLine& line) {
  if (spacing.shift) writeOffset(roundedShift(*spacing.shift), line);
  if (spacing.groupStart) writeOffset(roundedShift(*spacing.groupStart), line);
}

void writeShiftEnds(const UserSpacing& spacing, OutputLine& line) {
  if (spacing.shift) writeOffset(-roundedShift(*spacing.shift), line);
  if (spacing.groupEnd) writeOffset(-roundedShift(*spacing.groupEnd), line);
}

}  // namespace kwt
