#pragma once

#include "input/reader.h"
#include "model/pitch.h"

// The shifts of accidentals: "s+2-.5" moves one up two steps and left half a head, "s<.5" only left.

namespace kwt {

/// Heads of leftward shift that an accidental may take at most, and of rightward shift.
inline constexpr float kMostLeftShift = 5.35F;
inline constexpr float kMostRightShift = 1.0F;

/// The vertical part, in steps, as its field keeps it.
int accidentalRaise(float signedSteps);

/// The horizontal part, in twentieths of a head.
int accidentalShift(float signedHeads);

/// Whether the signed horizontal shift lies in the range that accidentals allow.
bool isAllowedAccidentalShift(float signedHeads);

}  // namespace kwt
