/*
 * Turns the totals of a finished system into the points that one skip gets there, and with that
 * number fills in the widths left open while its bars were written. ScoreWriter calls spacingValue
 * before settleSystem, since settling empties the account that the spacing is computed from.
 */
#include "score/system_spacing.h"

#include <algorithm>
#include <cmath>

#include "support/errors.h"
#include "support/number_format.h"
#include "support/numeric.h"

namespace kwt {

float spacingValue(const SystemLayout& system, float indent, const LineMeasures& line,
                   const SystemTotals& totals) {
  const float bars = static_cast<float>(system.barCount);
  const float width = (1 - indent) * line.lineWidth;
  const float fixedWidth = width - static_cast<float>(line.musicSize) * system.fixedWidth -
                           kBarLineWidth * bars - totals.fixedPoints;
  const float elastic = bars * line.barSkip + system.noteSkips - totals.replacedSkips;
  if (elastic == 0) {
    throw FatalError(concat("A system of ", system.barCount, " bars has no elastic space, stopping"));
  }
  return fixedWidth / elastic;
}

// With 12 points, 4 points per skip and 2 skips the result is 1; with 4 skips it is held at 0, but
// with -4 it stays -1.
float askValue(const ExtraSpace& space, float pointsPerSkip) {
  const float value = space.points / pointsPerSkip - std::abs(space.skips);
  return space.skips > 0 && value <= 0 ? 0 : value;
}

std::string askText(float value) {
  // Both limits sit just below 10 and 1, so a value that rounds up to 10.00 or 1.00 already gets
  // the wider field.
  constexpr float kTwoDigitsFrom = 9.995F;
  constexpr float kOneDigitFrom = 0.995F;
  if (value < 0) return fixed(value, 5, 1);
  if (value < kOneDigitFrom) return fixed(value, 3, 2);
  if (value < kTwoDigitsFrom) return fixed(value, 4, 2);
  return fixed(value, 5, 2);
}

float hardSpaceValue(const HardSpace& space, float pointsPerSkip) {
  return std::max(0.0F, space.points - space.skips * pointsPerSkip);
}

std::string hardSpaceText(float value) {
  return fixed(value, 4, 1);
}

void settleSystem(float pointsPerSkip, SystemAccount& account, TexDocument& document) {
  for (const ExtraSpace& space : account.totals.extraSpaces) {
    document.fill(space.placeholder, askText(askValue(space, pointsPerSkip)));
  }
  for (const HardSpace& space : account.hardSpaces) {
    document.fill(space.placeholder, hardSpaceText(hardSpaceValue(space, pointsPerSkip)));
  }
  account = {};
}

}  // namespace kwt
