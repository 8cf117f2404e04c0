#include "notation/notes/accidental_shift.h"

#include "support/numeric.h"

namespace kwt {
namespace {

/// The stored forms are offset so that they stay positive.
constexpr float kRaiseOffset = 32.5F;
constexpr int kRaiseBias = 32;
constexpr float kTwentieths = 20.0F;
constexpr int kShiftBias = 107;

}  // namespace

int accidentalRaise(float signedSteps) {
  return truncated(signedSteps + kRaiseOffset) - kRaiseBias;
}

int accidentalShift(float signedHeads) {
  return nearest((signedHeads + kMostLeftShift) * kTwentieths) - kShiftBias;
}

bool isAllowedAccidentalShift(float signedHeads) {
  return signedHeads >= -kMostLeftShift && signedHeads <= kMostRightShift;
}

}  // namespace kwt
