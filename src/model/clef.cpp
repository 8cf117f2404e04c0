/*
 * Looks up clefs by character and their middle lines by clef.
 */
#include "model/clef.h"

#include <array>
#include <string_view>

#include "support/text.h"

namespace kwt {

std::optional<Clef> clefOf(char letterOrDigit) {
  if (letterOrDigit >= '0' && letterOrDigit <= '8') return static_cast<Clef>(digitValue(letterOrDigit));
  // Letters must keep the enum's order: 'b' at 6 gives bass.
  const std::size_t index = std::string_view("tsmanrbf").find(letterOrDigit);
  if (index == std::string_view::npos) return std::nullopt;
  return static_cast<Clef>(index);
}

Level middleLineOf(Clef clef) {
  // Indexed by enum value; treble's 35 is 7 × 4 + 7, a b.
  constexpr std::array<Level, 9> kMiddleLines = {35, 33, 31, 29, 27, 25, kBassMiddleLine, 37, 35};
  return kMiddleLines[static_cast<int>(clef)];
}

}  // namespace kwt
