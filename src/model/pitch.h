#pragma once

#include <cstdint>
#include <optional>

namespace kwt {

/// A staff position: 7 × octave + letter (c is 1, b is 7). One level up is one step.
using Level = int;

inline constexpr int kStepsPerOctave = 7;
inline constexpr Level kMiddleC = 29;
inline constexpr Level kBassMiddleLine = 23;

/// Steps from the bottom line of a staff to its middle line.
inline constexpr int kMiddleLineHeight = 4;

/// The length of an ordinary stem, in steps.
inline constexpr float kStemLength = 6.0F;

/// The level of a note letter, "a" to "g", in an octave that runs from c to b.
constexpr Level levelOf(char letter, int octave) {
  return kStepsPerOctave * octave + (letter - 'c' + kStepsPerOctave) % kStepsPerOctave + 1;
}

enum class Stem : std::uint8_t { up, down };

constexpr Stem opposite(Stem stem) {
  return stem == Stem::up ? Stem::down : Stem::up;
}

/// +1 for up, -1 for down.
constexpr int signOf(Stem stem) {
  return stem == Stem::up ? 1 : -1;
}

/// A note on the middle line takes a down stem, except in the bass clef while the "B" rule is on.
Stem naturalStem(float level, Level middleLine, bool bassRule);

/// The side of the stem on which a head stands: "e" puts it left, "r" right.
enum class HeadSide : std::uint8_t { normal, left, right };

enum class AccidentalKind : std::uint8_t { flat, sharp, natural, doubleFlat, doubleSharp };

/// "f", "s", "n", "ff", "ss" on a note.
struct Accidental {
  AccidentalKind kind = AccidentalKind::natural;
  bool cautionary = false;     // "c": printed in parentheses
  bool printed = true;         // "i" sounds it without printing it
  bool relativeShift = false;  // "A": the shift is added to the automatic place in a chord
  std::optional<int> raise;    // "s+2-.5": steps
  std::optional<int> shift;    // "s+2-.5", "s<.5": twentieths of a head, to the right

  bool operator==(const Accidental& other) const = default;
};

}  // namespace kwt
