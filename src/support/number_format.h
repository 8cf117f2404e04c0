#pragma once

#include <string>

// Numbers in fields of a given width. A value too wide for its field widens the field.

namespace kwt {

/// An integer right-aligned in `width` characters.
std::string padded(int value, int width);

/// A real right-aligned in `width` characters, halves rounded away from zero. The zero before the point is
/// written only where the field has room for it: 0.5 is ".5" in two characters and "0.5" in three.
std::string fixed(float value, int width, int decimals);

/// A real in as few characters as its decimals allow: ".5", "-.5", "12.0".
inline std::string shortest(float value, int decimals) {
  return fixed(value, 0, decimals);
}

/// A real for a console message.
std::string general(float value);

}  // namespace kwt
