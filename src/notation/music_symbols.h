#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/block.h"

// The symbols that make up a line of music: notes and what is attached to them.

namespace kwt {

/// A pitch as written. Without an octave it is the one nearest to the note before.
struct WrittenPitch {
  char letter = 'c';
  std::optional<int> octave;  // with the signs that count against it: "c44+" is in octave 5
  int octaveShift = 0;        // "+" and "-", when there is no octave digit
};

/// "L2", "S2", "L2:", "L:".
struct StemChange {
  std::optional<int> halfSteps;  // longer; without a number, as on the note before
  bool togglesSticky =
      false;  // ":": with a number it holds for the following notes, without one it ends that
};

/// A note or a rest. Each note of a dotted pair or a tuplet is a symbol of its own.
struct NoteSymbol {
  WrittenPitch pitch;
  NoteOptions options;
  std::optional<StemChange> stemChange;
  int duration = 0;  // in a tuplet the last note has the total, and the others 0
  bool endsBar = false;
};

/// The "x3…" of the next note. The tuplet runs up to the first note that has a duration.
struct TupletSymbol {
  Tuplet tuplet;
  int count = 0;  // a doubled note counts twice
  int nominal =
      0;  // the lead note's value with one dot at most: what places clefs and spaces inside the group
};

/// A "." that begins a symbol: the last note becomes half as long again. Its partner follows.
struct JoiningDotSymbol {};

/// "ze".
struct ChordNoteSymbol {
  WrittenPitch pitch;
  HeadOptions options;
};

/// "(", ")", "{", "}", "s", "t". It holds all that was written; the piece's slur style decides what counts.
struct SlurSymbol {
  char mark = 's';
  std::optional<char> id;
  SlurOptions options;

  /// The shape as font slurs read it, to which the letter "n" means nothing.
  std::optional<int> fontShape;
};

/// "om", "oT2.5", "o.:".
struct OrnamentSymbol {
  Ornament ornament;
  bool repeats = false;  // ":": the note's ornaments go on every later note, up to "o:"
};

/// "o:".
struct EndOrnamentsSymbol {};

/// "og-2".
struct SegnoSymbol {
  int raise = 0;
};

struct GraceSymbol {
  struct Note {
    WrittenPitch pitch;
    std::optional<AccidentalKind> accidental;
  };

  GraceOptions options;
  std::vector<Note> notes;
};

struct FigureSymbol {
  Figure figure;          // its time is the delay after the start of the last note
  bool floating = false;  // "x24…": two quarters later
};

/// By the number of leading backslashes.
enum class LiteralPlace : std::uint8_t { beforeNextNote, preamble, body };

/// Literal TeX, or a lyric already turned into TeX.
struct LiteralSymbol {
  std::string text;  // from one leading backslash on, without the closing one
  LiteralPlace place = LiteralPlace::beforeNextNote;
  bool isLyric = false;
};

/// "X". One with "P" leaves no symbol.
struct SpaceSymbol {
  enum class Kind : std::uint8_t { space, shift, groupStart, groupEnd };  // "X2", "XS2", "X:2", "X:"

  Kind kind = Kind::space;
  float amount = 0;
  bool inPoints = false;  // "p"; otherwise in heads
};

/// "[".
struct BeamStartSymbol {
  BeamOptions options;
  BeamDirection direction = BeamDirection::automatic;
  bool repeats = false;  // ":": beams of this length follow one another to the end of the block
};

/// "]", "]j", "][", "]-[".
enum class BeamEndSymbol : std::uint8_t { end, jump, secondaryBreak, pause };

/// "|".
struct BarCheckSymbol {};

/// "/", or "//" when the staff's second voice follows.
struct VoiceEndSymbol {
  bool secondVoiceFollows = false;
};

}  // namespace kwt
