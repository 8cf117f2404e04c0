#pragma once

#include <string>

#include "model/note.h"
#include "tex/pen.h"

// The small texts that every writer of beams and tuplets needs.

namespace kwt {

/// The number by which TeX knows the beams of a voice: its number modulo 24.
std::string beamReference(int voiceNumber);

/// "\ibbu3", "\tbl{12}": an action on `levels` beams. More than four need the macros for many beams.
std::string beamMacro(char action, int levels, Stem stem, int voiceNumber, TexDocument& document);

/// Where a tuplet number stands and how it is placed. Levels and offsets as the beam fit gives them.
struct TupletNumber {
  int number = 0;
  int flop = 0;          // 0 on the head side; else the side of a number moved to the beam side
  int multiplicity = 0;  // of the tuplet's first note
  int headSide = 0;      // -1 when the stems go up, +1 when down
  int side = 0;          // where it ends up: +1 above, -1 below
  float middle = 0;      // the level of its middle note or notes
  bool package = false;  // written for the tuplet package
};

/// The level at which the number stands, and its text (empty when the tuplet hides its number). `offset` is
/// the number's distance from the tuplet's first note, in skips, which the placement may move.
struct PlacedNumber {
  int level = 0;
  std::string text;
};
PlacedNumber placeTupletNumber(const TupletNumber& number, const Tuplet& options, int referenceLevel,
                               int slope, float slopeScale, float headWidth, float pointsPerSkip,
                               Level middleLine, float& offset, PitchText& pitch);

/// The side of a tuplet number. It stands on the heads' side (`headSide` -1 when the stems go up) unless its
/// middle notes lie within three steps of the middle line, where it moves to the beam's side; the user can
/// flip it.
struct NumberSide {
  int flop = 0;  // as in `TupletNumber`
  int side = 0;
};
NumberSide numberSide(float middleLevel, Level middleLine, int headSide, bool flipped);

/// The level that stands for a note when a tuplet number is placed over it; a rest gets one from the side of
/// the number and its sign.
float levelForNumber(const Note& note, int side, Level middleLine, int multiplicity);

}  // namespace kwt
