/*
 * Reads accidental letters and turns the written shift of an accidental into the whole numbers
 * that its fields keep. Letters gather one at a time in an optional that starts empty:
 * addAccidental fills it with the first and changes its kind at the next. Callers that want a
 * shift refused must ask isAllowedAccidentalShift first, since accidentalShift itself checks
 * nothing.
 */
#include "notation/notes/accidentals.h"

#include "support/numeric.h"

namespace kwt {
namespace {

/// The stored forms are offset so that they stay positive.
constexpr float kRaiseOffset = 32.5F;
constexpr int kRaiseBias = 32;
constexpr float kTwentieths = 20.0F;
constexpr int kShiftBias = 107;

}  // namespace

std::optional<AccidentalKind> accidentalOf(char letter) {
  switch (letter) {
    case 'f':
      return AccidentalKind::flat;
    case 's':
      return AccidentalKind::sharp;
    case 'n':
      return AccidentalKind::natural;
    default:
      return std::nullopt;
  }
}

AccidentalKind withSecondLetter(const Reader& reader, AccidentalKind first) {
  switch (first) {
    case AccidentalKind::natural:
      reader.fail("A natural cannot be followed by another accidental!");
    case AccidentalKind::flat:
      return AccidentalKind::doubleFlat;
    case AccidentalKind::sharp:
      return AccidentalKind::doubleSharp;
    // A double sharp or flat stays as it is, so "sss" still gives a double sharp.
    default:
      return first;
  }
}

void addAccidental(const Reader& reader, std::optional<Accidental>& accidental, AccidentalKind kind) {
  if (accidental) {
    accidental->kind = withSecondLetter(reader, accidental->kind);
  } else {
    accidental = Accidental{.kind = kind};
  }
}

int accidentalRaise(float signedSteps) {
  // Halves round upward: 2.5 gives 35 - 32 = 3, and -2.5 gives 30 - 32 = -2.
  return truncated(signedSteps + kRaiseOffset) - kRaiseBias;
}

int accidentalShift(float signedHeads) {
  // For half a head left, 4.85 * 20 = 97, and 97 - 107 = -10.
  return nearest((signedHeads + kMostLeftShift) * kTwentieths) - kShiftBias;
}

bool isAllowedAccidentalShift(float signedHeads) {
  return signedHeads >= -kMostLeftShift && signedHeads <= kMostRightShift;
}

}  // namespace kwt
