#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/note.h"

namespace kwt {

/// The letter after "[".
enum class BeamDirection : std::uint8_t { automatic, up, down, flipped };

/// "[ … ]". Times are from the start of the block.
struct ForcedBeam {
  float start = 0;
  float end = 0;
  BeamDirection direction = BeamDirection::automatic;

  bool operator==(const ForcedBeam& other) const = default;
};

/// One line of music of a block.
struct Voice {
  int staff = 0;             // from the bottom
  bool isSecond = false;     // follows "//"; its stems go up, and those of the staff's first voice down
  bool sharesStaff = false;  // the staff has two voices in this block

  /// Names the voice's beams and hairpins in TeX: from 1, the first voices by staff and then the second
  /// voices.
  int number = 0;

  std::optional<int> figureLine;  // the line of figures that it carries, 0 or 1
  std::vector<Note> notes;
  std::vector<int> barEnds;  // for each bar, the index just past its last note

  /// The notes of bar `bar` of the block run from `barStart(bar)` up to `barEnd(bar)`.
  int barStart(int bar) const { return bar <= 0 ? 0 : barEnd(bar - 1); }
  int barEnd(int bar) const {
    return bar < static_cast<int>(barEnds.size()) ? barEnds[bar] : static_cast<int>(notes.size());
  }
  std::vector<ForcedBeam> forcedBeams;

  bool operator==(const Voice& other) const = default;
};

/// From `start` on, counted from the start of the block, the staff has this middle line.
struct ClefRegion {
  float start = 0;
  Level middleLine = 0;

  bool operator==(const ClefRegion& other) const = default;
};

struct Staff {
  int firstVoice = 0;             // index in the block's voices; a second voice follows it
  int instrument = 0;             // whose transposition, size and MIDI settings apply; index in the header
  float sizeFactor = 1.0F;        // "AS"
  std::vector<ClefRegion> clefs;  // in time order; the first starts at 0

  bool operator==(const Staff& other) const = default;
};

/// A figured-bass figure: "65", "#6+2", "x246".
struct Figure {
  int time = 0;  // from the start of the block
  std::string text;
  int raise = 0;       // "+2"
  int dropChange = 0;  // "v-1": lowers this figure and the later ones of the system

  bool operator==(const Figure& other) const = default;
};

/// Options that hold for a whole block, wherever in it they are given, and for the blocks after it.
struct Style {
  float accidentalSpace = 0.7F;     // heads; "Ab" makes it that of a big accidental
  float bigAccidentalSpace = 0.9F;  // heads
  bool smallAccidentals = false;    // "As": there is never room for a big one, and chords take small ones too
  bool dotsBelow = false;           // "Ad": in the lower of two voices, a note on a line has its dot below
  bool restsAvoidVoice = false;     // "AK"
  bool bassRule = true;  // "B" switches it: in the bass clef a note on the middle line has an up stem

  bool operator==(const Style& other) const = default;
};

/// The last letter of an "R" that stands right before a block's "/".
enum class EndSign : std::uint8_t { none, rightRepeat, doubleBar, finalBar, singleBar, invisibleBar };

/// Asks the bar line for the form that an end sign gives it; `none` asks nothing.
void addEndSign(BarSigns& signs, EndSign sign);

/// "rm12": one bar of a block stands for several bars of rest.
struct MultibarRest {
  int bar = 0;  // index in the block
  int count = 0;

  bool operator==(const MultibarRest& other) const = default;
};

/// One input block: the same few bars on every staff.
struct Block {
  std::vector<Staff> staves;
  std::vector<Voice> voices;  // staff by staff from the bottom, a staff's first voice before its second
  std::vector<int> barLengths;
  bool startsWithPickup = false;
  std::optional<MultibarRest> multibarRest;
  std::array<std::vector<Figure>, 2> figures;  // the two figure lines, each in time order
  Style style;
  EndSign endSign = EndSign::none;

  int barCount() const { return static_cast<int>(barLengths.size()); }
  bool isMultibarRest(int bar) const { return multibarRest && multibarRest->bar == bar; }

  bool operator==(const Block& other) const = default;
};

}  // namespace kwt
