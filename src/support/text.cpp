/*
 * Appends integers as digits and pads text on the right; text already at its width stays uncut.
 */
#include "support/text.h"

#include <array>
#include <charconv>

#include "support/numeric.h"

namespace kwt {

void appendPart(std::string& text, int part) {
  // Eleven characters hold the longest 32-bit int, sign included.
  std::array<char, 12> digits{};
  text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), part).ptr);
}

std::string blankFilled(std::string_view text, int width) {
  std::string filled(text);
  if (countOf(filled) < width) filled.resize(width, ' ');
  return filled;
}

}  // namespace kwt
