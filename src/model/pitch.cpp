/*
 * Picks a stem from the head's height against the middle line.
 */
#include "model/pitch.h"

#include "support/numeric.h"

namespace kwt {

Stem naturalStem(float level, Level middleLine, bool bassRule) {
  const float height = level - static_cast<float>(middleLine);
  // Heights within kTolerance of zero count as on the line.
  if (height < -kTolerance) return Stem::up;
  return height < kTolerance && bassRule && middleLine == kBassMiddleLine ? Stem::up : Stem::down;
}

}  // namespace kwt
