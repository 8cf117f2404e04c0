/*
 * Reads a grace group from the input into a single symbol. A run of option letters comes first and
 * may hold the number of notes; then that many notes follow, each closed by a blank. The option
 * reader gives back the first character that is no option, and the note reader starts on it. Flags
 * in the scan state are checked before the notes are read and keep a note from getting two groups
 * on the same side.
 */
#include "notation/marks/mark_scanners.h"
#include "notation/notes/accidentals.h"
#include "support/numeric.h"

namespace kwt {
namespace {

// No option letter lies between "a" and "g", so the first note name ends the options by itself. In
// "G2c5 d5 " the 2 sets the count, "c" is given back, and two notes are read.
void readGraceOptions(Reader& reader, GraceOptions& options, int& count) {
  while (true) {
    const char option = reader.next();
    if (isDigit(option)) {
      count = nearest(reader.number());
      if (count < 1) reader.failBefore("A grace group must have at least one note!");
      // number() stops on the character after the number, while the loop begins with next();
      // without this step that character would be skipped.
      reader.back();
    } else if (option == 'A' || option == 'W') {
      options.kind = option == 'A' ? GraceKind::after : GraceKind::beforeNext;
    } else if (option == 'u' || option == 'l') {
      options.stem = option == 'u' ? Stem::up : Stem::down;
    } else if (option == 'x') {
      options.slashed = true;
    } else if (option == 's') {
      options.slurred = true;
    } else if (option == 'm') {
      if (!isOneOf(reader.next(), "01234"))
        reader.fail(R"(A digit less than 5 must follow "m" in a grace note!)");
      options.flags = digitValue(reader.current());
    } else if (option == 'X') {
      if (!isDigit(reader.peek()) && reader.peek() != '.') {
        reader.next();
        reader.fail(R"(A number must follow "X" in a grace note!)");
      }
      reader.next();
      options.extraSpace = reader.number();
      reader.back();
    } else {
      reader.back();
      return;
    }
  }
}

GraceSymbol::Note readGraceNote(Reader& reader) {
  const char letter = reader.next();
  if (letter < 'a' || letter > 'g') reader.fail(R"(In grace, expected "a"-"g"!)");
  GraceSymbol::Note note{.pitch = {.letter = letter}};
  while (true) {
    const char option = reader.next();
    if (option == ' ') return note;
    if (option >= '1' && option <= '7') {
      if (note.pitch.octave) reader.fail(R"(Only one of "+-1234567" allowed here in grace!)");
      note.pitch.octave = digitValue(option);
    } else if (option == '+' || option == '-') {
      note.pitch.octaveShift += option == '+' ? 1 : -1;
    } else if (const std::optional<AccidentalKind> kind = accidentalOf(option)) {
      // A further accidental letter is combined with the kind found so far, and the result
      // replaces it.
      note.accidental = note.accidental ? withSecondLetter(reader, *note.accidental) : *kind;
    } else {
      reader.fail("Illegal character after note name in grace!");
    }
  }
}

/// A second group before the next note, or after the last one, would take the place of the first.
void checkOneGroupEachSide(ScanContext& context, GraceKind kind, int column) {
  // The two kinds other than "before" both hang on the note already entered, so they share one
  // flag.
  bool& given = kind == GraceKind::before ? context.state.nextNoteHasGraces : context.state.lastNoteHasGraces;
  if (given)
    context.reader.failAt(column, "A note may have only one grace group before it and one after it!");
  given = true;
}

}  // namespace

void scanGraces(ScanContext& context) {
  Reader& reader = context.reader;
  // Kept because errors found after the options are read must still point at the symbol's start.
  const int column = reader.column();
  GraceSymbol graces;
  int count = 1;
  readGraceOptions(reader, graces.options, count);
  if (graces.options.kind != GraceKind::before && !context.timing.voiceHasNotes()) {
    reader.failAt(column, "An after-grace must follow a note in the same voice!");
  }
  checkOneGroupEachSide(context, graces.options.kind, column);
  for (int index = 0; index < count; ++index) {
    if (index > 0) {
      if (!reader.nextNonBlank()) reader.failAt(reader.column() + 1, "Input ends inside this symbol!");
      // Gives the letter back for readGraceNote, which begins by reading it.
      reader.back();
    }
    graces.notes.push_back(readGraceNote(reader));
  }
  if (graces.options.kind == GraceKind::before) context.state.markForNextNote = context.symbols.position();
  context.symbols.add(std::move(graces));
}

}  // namespace kwt
