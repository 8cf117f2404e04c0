#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/block.h"

// The symbols that make up a line of music: notes and what is attached to them. A symbol that belongs to a
// note stands after it, except where its comment says that it belongs to the next note.

namespace kwt {

/// A pitch as written. With an octave the level is that of the letter in it; without one it is the letter
/// nearest to the level before, moved by whole octaves. A symbol ends within its line of at most `kLineWidth`
/// columns, so it holds fewer octave signs than that.
struct WrittenPitch {
  char letter = 'c';
  std::optional<std::int16_t> octave;  // with the signs that count against it: "c44+" is in octave 5
  /// "+" and "-", when there is no octave digit: "c+" is an octave above the nearest.
  std::int16_t octaveShift = 0;
};

/// "L2", "S2", "L2:", "L:" on a note.
struct StemChange {
  /// Half steps longer: 2n for "Ln", −2n for "Sn"; the scanner bounds n so that they fit in a byte.
  /// Nothing for "L:": the length of the note before, which ends the sticky length.
  std::optional<std::int8_t> halfSteps;
  bool startsSticky = false;  // "L2:": the later notes take the same length, up to an "L:"
};

/// How a note takes part in a dotted or comma pair.
enum class PairRole : std::uint8_t {
  none,
  dottedFirst,  // "c8.d": its duration is already 3/2 of its value
  commaFirst,   // "c8,d"
  partner,      // the note after "." or ","
};

/// A note or a rest. Each note of a dotted pair or a tuplet is a symbol of its own.
/// A multibar rest "rm12" is a rest that lasts its bar; the block holds the bars that it stands for.
struct NoteSymbol {
  WrittenPitch pitch;  // of a note only
  NoteOptions options;
  std::optional<StemChange> stemChange;
  std::int8_t durationCode = 0;  // the digit in force: given here, or carried from the note before
  bool dotted = false;           // "d", "dd"
  PairRole pair = PairRole::none;
  bool endsBar = false;  // the voice reaches a bar line with it
  int duration = 0;      // in a tuplet the last note has the total, and the others 0
};

/// The "x3…" of a lead note; it stands right before that note. The tuplet runs up to the first note that has
/// a duration.
struct TupletSymbol {
  Tuplet tuplet;
  int count = 0;    // notes, a doubled one counting twice
  int nominal = 0;  // the lead note's value with its dot: what places clefs and spaces inside the group
};

/// A "." or "," that begins a symbol: the note before and the next note form a pair. For ".", the note before
/// already carries its new duration, half as long again; `addedDuration` is what it gained.
struct JoiningDotSymbol {
  bool isComma = false;
  int addedDuration = 0;
};

/// "ze": a further head on the stem of the last note.
struct ChordNoteSymbol {
  WrittenPitch pitch;
  HeadOptions options;
};

/// "(", ")", "{", "}", "s", "t". It holds all that was written; the piece's slur style decides what counts.
struct SlurSymbol {
  char mark = 's';
  std::optional<char> id;  // a digit or a capital
  SlurOptions options;

  /// The shape as font slurs read it, to which the letter "n" means nothing.
  std::optional<int> fontShape;

  /// "(" and "{" begin at the next note.
  bool belongsToNextNote() const { return mark == '(' || mark == '{'; }
};

/// "om", "oT2.5", "o.:".
struct OrnamentSymbol {
  Ornament ornament;
  bool repeats = false;  // ":": the note's ornaments go on every later note of the voice, up to "o:"
};

/// "o:".
struct EndOrnamentsSymbol {};

/// "og-2".
struct SegnoSymbol {
  int raise = 0;
};

/// "ob", "oc+2-1".
struct BreathSymbol {
  Breath breath;
};

/// "G2As…". A group without "A" or "W" belongs to the next note.
struct GraceSymbol {
  struct Note {
    WrittenPitch pitch;
    std::optional<AccidentalKind> accidental;
  };

  GraceOptions options;
  std::vector<Note> notes;
};

/// "Dmf", D"dolce", "D<". Hairpins are paired by the writing pass.
struct DynamicSymbol {
  Dynamic dynamic;
  bool raiseGiven = false;
  bool shiftGiven = false;
};

/// "65", "#6+2", "x246": a figure of the last note, or one that floats after it.
struct FigureSymbol {
  std::string text;  // up to the first "+", "v" or blank
  int delay = 0;     // "x24…": the figure stands two quarters after the start of the note
  bool floating = false;
  int raise = 0;       // "+2"
  int dropChange = 0;  // "v-1"
};

/// By the number of leading backslashes.
enum class LiteralPlace : std::uint8_t { beforeNextNote, preamble, body };

/// Literal TeX, or a lyric already turned into TeX.
struct LiteralSymbol {
  std::string text;  // one backslash and the text as written, without the closing backslash and blank
  LiteralPlace place = LiteralPlace::beforeNextNote;
  bool isLyric = false;
};

/// "X". One with "P" leaves no symbol.
struct SpaceSymbol {
  enum class Kind : std::uint8_t { space, shift, groupStart, groupEnd };  // "X2", "XS2", "X:2", "X:"

  Kind kind = Kind::space;
  float points = 0;  // "p" gives points; otherwise heads, already turned into points
};

/// "?", "?-1.5": one end of an arpeggio, on the last note or its last chord note.
struct ArpeggioSymbol {
  Arpeggio arpeggio;
};

/// "[". It holds until "]".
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
