#pragma once

#include <map>
#include <optional>
#include <utility>

#include "input/error_display.h"
#include "input/reader.h"
#include "notation/settings.h"
#include "notation/symbol_sink.h"
#include "notation/timing.h"
#include "support/console.h"
#include "support/text.h"

namespace kwt {

/// What one symbol leaves for the symbols after it.
struct ScanState {
  std::optional<int> durationCode =
      0;                           // the last digit given; nothing after a full-bar rest longer than a breve
  bool repeatedOrnaments = false;  // "o…:" up to "o:"
  bool stickyStem = false;         // "L2:" up to "L:"
  bool forcedBeamOpen = false;     // "[" up to "]"
  bool figuresTakeRoom = true;     // up to an "F"
  SlurStyle slurStyle = SlurStyle::font;  // as far as the input has come; "Ap" changes it for the whole piece
  bool shortSystemPending = false;        // "L5S.8", until a coda "LC" follows
  bool staffFactorGiven = false;          // "Ai" or "AI": then "Ae" does not tighten the staves

  // For the current block.
  bool segnoGiven = false;
  bool voltaGiven = false;
  bool keyChangeGiven = false;

  /// The voice above the first whose figures make the second line of figures.
  std::optional<int> secondFigureVoice;

  /// A mark for the next note of the voice ("V", "K", "G", "[", literal TeX), until that note.
  std::optional<SourcePosition> markForNextNote;
  /// "(" or "{", until the next note of the voice, or a chord note of the last one, where the slur starts.
  std::optional<SourcePosition> slurForNextNote;

  /// "D<" or "D>" that no second one of its voice line has ended yet, by staff and second voice.
  std::map<std::pair<int, bool>, SourcePosition> openHairpins;

  /// A note has one grace group before it ("G") and one after it ("GA" or "GW") at most.
  bool nextNoteHasGraces = false;
  bool lastNoteHasGraces = false;

  /// A note of the voice is entered, or the voice ends: what waited for a note is settled.
  void settleMarks() {
    markForNextNote.reset();
    slurForNextNote.reset();
    nextNoteHasGraces = false;
    lastNoteHasGraces = false;
  }
};

/// Reads the number that follows the current character, a sign: digits, or a point and digits. The character
/// after the number is then the current one.
inline float readNumberAfterSign(Reader& reader, std::string_view message = "Expected a number here!") {
  const char start = reader.next();
  if (!isDigit(start) && !(start == '.' && isDigit(reader.peek()))) reader.fail(message);
  return reader.number();
}

/// What the scanners of symbols work with: where the characters come from, the timing of the voices, the
/// state of the scan, what the piece as a whole is given, and where the symbols go.
struct ScanContext {
  Reader& reader;
  Timing& timing;
  ScanState& state;
  Settings& settings;
  SymbolSink& symbols;
  Console& console;
  ErrorDisplay& display;
};

}  // namespace kwt
