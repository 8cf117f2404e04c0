#pragma once

#include <cstdint>
#include <optional>

#include "model/pitch.h"

namespace kwt {

/// In the order of the clefs' digits, "0" to "8". The first eight also have a letter: "tsmanrbf".
enum class Clef : std::uint8_t {
  treble,
  soprano,
  mezzoSoprano,
  alto,
  tenor,
  baritone,
  bass,
  frenchViolin,
  octaveTreble,
};

std::optional<Clef> clefOf(char letterOrDigit);

Level middleLineOf(Clef clef);

}  // namespace kwt
