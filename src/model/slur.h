#pragma once

#include <cstdint>
#include <optional>

#include "model/pitch.h"

namespace kwt {

/// Font slurs, or PostScript slurs and hairpins if "Ap" stands anywhere in the piece.
enum class SlurStyle : std::uint8_t { font, postScript };

/// The identifiers of marks that the user has not named with a digit or a capital.
inline constexpr char kUnnamedSlur = ' ';
inline constexpr char kUnnamedTie = 't';

/// The option "s+2-.5": moves the end, or the new start, of a PostScript slur at a line break.
struct SlurBreakOffset {
  int raise = 0;  // steps
  int shift = 0;  // tenths of a head

  bool operator==(const SlurBreakOffset& other) const = default;
};

/// The option "p+s", "p-s", "p+t" or "p-t". Of several, the earliest in this list holds.
enum class SlurAdjustment : std::uint8_t { slursOn, slursOff, tiesOn, tiesOff };

/// The two digits of "s+0+0+3:25".
struct SlurCurve {
  int start = 0;
  int end = 0;

  bool operator==(const SlurCurve& other) const = default;
};

/// What can be written after "(", ")", "{", "}", "s" and "t".
struct SlurOptions {
  bool eitherVoice = false;  // "x" after the identifier: pairs with a mark in the staff's other voice too
  bool tieForm = false;      // "t", or the marks "{" and "}"
  bool dotted = false;       // "b"
  bool stemSide = false;     // "v"
  std::optional<Stem> side;  // "u", "l"
  std::optional<SlurAdjustment> adjustment;
  int raise = 0;             // first number: steps
  int shift = 0;             // second number: tenths of a head
  std::optional<int> shape;  // "f" 1, "n" 2, "h" 4, "H" 5, "HH" 6, or the third number
  std::optional<SlurCurve> curve;
  SlurBreakOffset beforeBreak;
  SlurBreakOffset afterBreak;

  bool operator==(const SlurOptions& other) const = default;
};

/// One end of a slur or tie, on the note at which it is written.
struct SlurMark : SlurOptions {
  char id = kUnnamedSlur;
  bool isStart = true;
  int serial = 0;              // the same for a start and its stop, and for no other mark of the piece
  std::optional<Level> level;  // none on a rest; "(" before a rest takes the level of the next note
  bool onChordNote = false;
  HeadSide headSide = HeadSide::normal;  // as the user placed that chord note

  bool operator==(const SlurMark& other) const = default;
};

}  // namespace kwt
