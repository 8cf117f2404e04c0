#pragma once

#include <cmath>

namespace kwt {

/// The space of a duration grows with its square root; a thirty-second note has one skip.
inline float naturalSkips(float duration) {
  return std::sqrt(duration / 2);
}

/// The square-root law as a crowded system bends it: an exponent near 1 gives all notes nearly the same
/// space.
struct SpacingLaw {
  float exponent = 0;
  float scale = 1;  // keeps the system's longest duration at its natural space

  float skips(float duration) const {
    const float natural = naturalSkips(duration);
    return (exponent == 0 ? natural : std::pow(natural, 1 - exponent)) * scale;
  }

  /// The space of a step that takes only the share `squeeze` of the shortest note sounding through it.
  float skips(float step, float squeeze) const { return squeeze * skips(step / squeeze); }
};

}  // namespace kwt
