#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/block.h"
#include "model/duration.h"
#include "model/ensemble.h"
#include "notation/settings.h"

// The commands that the writing pass carries out. Those that only steer the layout end up in Settings.

namespace kwt {

/// "m3434", "m3/4/3/4".
struct MeterCommand {
  Meter meter;
  Meter printed;
  bool opensPiece = false;  // in the first block: the piece opens in this meter
};

/// "Ki2+2+3": one instrument's transposition and the key that it shows.
struct InstrumentTransposition {
  int instrument = 0;     // index in the header's instruments
  int transposition = 0;  // steps
  int key = 0;
};

/// "K+0+2", "K+2+3", "K-0+3", "Kn+0-1", "Ki…".
struct KeyCommand {
  enum class Kind : std::uint8_t {
    change,         // "K+0+2"
    transposition,  // "K+2+3": every instrument by two steps; "K-0+3" transposes by nothing
    instruments,    // "Ki…"
  };

  Kind kind = Kind::change;
  bool ignoreNaturals = false;  // "n" before the rest: no naturals cancel the old signature
  int transposition = 0;        // steps
  int key = 0;                  // as written; a change adds the offset of a transposition
  bool opensPiece = false;      // a change before the first note of the piece, which opens in its key
  std::vector<InstrumentTransposition> instruments;
};

/// "Cb".
struct ClefCommand {
  Clef clef = Clef::treble;
};

/// "Rl", "Rdl", "RD".
struct BarSignCommand {
  bool leftRepeat = false;
  EndSign sign = EndSign::none;  // the letter other than "l"
};

/// "V1.", "Vx", "V2b".
struct VoltaCommand {
  std::string text;     // at most 20 characters; empty when only an end is marked
  bool ends = false;    // "b" or "x"
  bool closed = false;  // "b": the end has a hook
};

/// "B": switches the stem rule of the middle line of bass staves.
struct BassRuleCommand {};

/// "Ti", "Tt", "Tc": the text is the next input line.
struct TitleCommand {
  enum class Line : std::uint8_t { instrument, title, composer };

  Line line = Line::title;
  int raise = 0;  // "Tt-4": steps
  std::string text;
};

/// "h", "h+2" in column 1: the next input line is a heading over the next bar.
struct HeadingCommand {
  int raise = 0;
  std::string text;
};

/// "l" in column 1: the next input line is a text under the next system.
struct LowerTextCommand {
  std::string text;
};

/// "P", "P3l", "P2rc…": numbers the pages from here on, with a running header.
struct PageNumbersCommand {
  int firstPage = 1;
  bool otherSide = false;                // "l" on an odd page, "r" on an even one
  bool showsHeader = false;              // "c"
  std::optional<std::string> newHeader;  // "c" with a text; "c" alone keeps the header in force
};

/// "L5M…": the next system starts a movement.
struct MovementCommand {
  int gap = 0;                       // "+3": steps
  std::optional<float> indent;       // "i.15"
  bool continuesBarNumbers = false;  // "c"
  bool showsNames = false;           // "r+", and any "n", set it; "r-" clears it; the last one written holds
  std::optional<std::vector<int>> instruments;  // "n213": indices in the header's instruments
  std::vector<Clef> clefs;  // with the instruments: one for each of their staves, from the bottom
};

/// "L5", "L5S.8P2M…": a forced line break.
struct LineBreakCommand {
  int system = 0;                   // from 1
  std::optional<float> shortWidth;  // "S.8": the system is set in a box of this share of the line
  /// A rare and large part, kept apart so that it does not set the size of every symbol. Nothing changes it
  /// once scanned, so copies of the command may share it.
  std::shared_ptr<const MovementCommand> movement;
};

/// "LC.5", "LC.5n": the last short system closes, and a coda of this share of the line follows.
struct CodaCommand {
  float width = 0;
  bool hidesBarNumber = false;  // "n"
};

/// One letter of "A", in the order written ("Asb" and "Abs" differ).
struct Option {
  enum class Kind : std::uint8_t {
    relativeAccidentals,  // "r"
    smallAccidentals,     // "s"
    bigAccidentals,       // "b"
    barSkip,              // "a1.2": the layout has used it
    nextStaffFactor,      // "i1.2"
    staffFactor,          // "I1.2"
    dotsBelow,            // "d"
    optimise,             // "o"
    instrumentSizes,      // "S0-t"
    equalSystems,         // "e"
    toggleFill,           // "v"
    postScriptSlurs,      // "p+c-s"
    keyboardRests,        // "K"
    pagePreset,           // "cl", "c4": the layout has used it
    pageEndSpace,         // "V+1.5-2"
    partName,             // "N": read by other tools
    include,              // "R": the file is already in the input
    tuplets,              // "T"
  };

  /// "+s", "-t", "+h", "+c" (any letter but s, t and h changes the curvature), and "l" or "h" alone.
  struct SlurSetting {
    char sign = ' ';  // a blank for "l" and "h" alone
    char letter = 's';
  };

  Kind kind = Kind::relativeAccidentals;
  float number = 0;        // "a", "i", "I"; "V": the space before the page end
  float secondNumber = 0;  // "V": the space after the page start
  std::vector<InstrumentSize> sizes;
  std::vector<SlurSetting> slurSettings;
};

/// "Aeo", "AS0-t", "Ap+c-s".
struct OptionsCommand {
  std::vector<Option> options;
};

/// A comment line of an include file that goes into the TeX body as it stands: "% b…", "% 1…".
struct TexLineSymbol {
  std::string text;
};

}  // namespace kwt
