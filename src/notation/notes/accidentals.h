#pragma once

#include <optional>

#include "input/reader.h"
#include "model/pitch.h"

// Accidentals as written after a note letter: "f", "s", "n", doubled as "ff" or "ss", and their shifts, such
// as "s+2-.5" (two steps up and half a head left) or "s<.5" (only left).

namespace kwt {

/// Heads of leftward shift that an accidental may take at most, and of rightward shift.
inline constexpr float kMostLeftShift = 5.35F;
inline constexpr float kMostRightShift = 1.0F;

/// The accidental of "f", "s" or "n".
std::optional<AccidentalKind> accidentalOf(char letter);

/// A second accidental letter doubles the first; a natural cannot take one.
AccidentalKind withSecondLetter(const Reader& reader, AccidentalKind first);

/// Adds the accidental of a letter to those already written on the head.
void addAccidental(const Reader& reader, std::optional<Accidental>& accidental, AccidentalKind kind);

/// The vertical part of a shift, in steps, as its field keeps it.
int accidentalRaise(float signedSteps);

/// The horizontal part, in twentieths of a head.
int accidentalShift(float signedHeads);

/// Whether the signed horizontal shift lies in the range that accidentals allow.
bool isAllowedAccidentalShift(float signedHeads);

}  // namespace kwt
