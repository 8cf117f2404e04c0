/*
 * Formats numbers and names as small pieces of macro calls.
 */
#include "tex/arguments.h"

#include <array>
#include <cmath>

#include "support/number_format.h"
#include "support/text.h"

namespace kwt {

std::string argument(int value) {
  if (value >= 0 && value <= 9) return {static_cast<char>('0' + value)};
  return concat('{', value, '}');
}

std::string tenths(float value) {
  // Rounds the magnitude and then restores the sign: -0.46 becomes 4.6, 5.1, 5 and at last "-.5".
  return shortest(std::copysign(std::trunc(10 * std::abs(value) + 0.5F), value) / 10, 1);
}

std::string_view accidentalName(AccidentalKind kind) {
  // The order must match the values of AccidentalKind.
  constexpr std::array<std::string_view, 5> kNames = {"fl", "sh", "na", "dfl", "dsh"};
  return kNames[static_cast<int>(kind)];
}

}  // namespace kwt
