#include "notation/notes/accidentals.h"
#include "notation/notes/note_scanner.h"
#include "support/text.h"

namespace kwt {
namespace {

constexpr std::string_view kNumberStart = "1234567890.";

/// Reads the options of a chord note after its letter, up to the blank.
class ChordNoteReader {
 public:
  ChordNoteReader(Reader& reader, bool insideTuplet) : reader_(reader), insideTuplet_(insideTuplet) {}

  ChordNoteSymbol read(char letter);

 private:
  void readAccidental(AccidentalKind kind);
  void readHorizontalShift(char sign);
  void readSign(char sign);
  float readSecondNumber();

  Reader& reader_;
  bool insideTuplet_;
  ChordNoteSymbol chord_;
  char before_ = ' ';
  bool atLetter_ = true;  // `before_` is the letter, not an option
};

ChordNoteSymbol ChordNoteReader::read(char letter) {
  chord_.pitch.letter = letter;
  before_ = letter;
  while (true) {
    const char option = reader_.next();
    if (option == ' ') break;
    if (option == 'f' || option == 's' || option == 'n') {
      readAccidental(option == 'f'   ? AccidentalKind::flat
                     : option == 's' ? AccidentalKind::sharp
                                     : AccidentalKind::natural);
    } else if (option >= '1' && option <= '8') {
      chord_.pitch.octave = digitValue(option);
    } else if (option == 'e' || option == 'r') {
      chord_.options.side = option == 'e' ? HeadSide::left : HeadSide::right;
    } else if (option == 'c') {
      chord_.options.cautionary = true;
    } else if (option == 'i' && insideTuplet_) {
      if (chord_.options.accidental) chord_.options.accidental->printed = false;
    } else if (option == 'd' && !insideTuplet_) {
      // A dot shift follows as "+" or "-" and a number.
    } else if (option == 'A' && !insideTuplet_) {
      if (!isOneOf(before_, "fsn")) reader_.failBefore(R"(Must have "f,s,n" before "A" in chord note!)");
      if (chord_.options.accidental) chord_.options.accidental->relativeShift = true;
    } else if (option == '<' || option == '>') {
      readHorizontalShift(option);
    } else if (option == '+' || option == '-') {
      readSign(option);
    } else {
      reader_.fail("Illegal character in chord note!");
    }
    before_ = reader_.current();
    atLetter_ = false;
  }
  if (chord_.options.accidental) chord_.options.accidental->cautionary = chord_.options.cautionary;
  return chord_;
}

void ChordNoteReader::readAccidental(AccidentalKind kind) {
  addAccidental(reader_, chord_.options.accidental, kind);
  if (reader_.accept('i')) chord_.options.accidental->printed = false;
}

void ChordNoteReader::readHorizontalShift(char sign) {
  if (!isOneOf(before_, "fsnA")) reader_.failBefore(R"(Must have "f,s,n,A" before "<" or ">"!)");
  if (!isOneOf(reader_.next(), kNumberStart)) {
    reader_.failBefore("Expected a number to start here for accidental shift!");
  }
  const float heads = (sign == '<' ? -1.0F : 1.0F) * reader_.number();
  if (chord_.options.accidental) chord_.options.accidental->shift = accidentalShift(heads);
  reader_.back();
}

/// After the option "d" a sign brings a dot shift, after an accidental an accidental shift; else it is an
/// octave sign.
void ChordNoteReader::readSign(char sign) {
  const float direction = sign == '-' ? -1.0F : 1.0F;
  if (!isOneOf(reader_.peek(), kNumberStart)) {
    chord_.pitch.octaveShift += sign == '+' ? 1 : -1;
    return;
  }
  if (reader_.peek() == '.' && !isDigit(reader_.peek(2))) {
    reader_.next();
    reader_.failBefore(R"("." here must be followed by a digit!)");
  }
  if (!isOneOf(before_, "sfndA")) {
    reader_.next();
    reader_.failBefore(R"(Number after +/- must follow "d,s,f,n,A"!)");
  }
  if (atLetter_ && before_ == 'd') {
    // After the letter "d", not the option: "zd+2" is an octave sign and the octave, as "zd2".
    chord_.pitch.octaveShift += sign == '+' ? 1 : -1;
    return;
  }
  const int signColumn = reader_.column();
  reader_.next();
  const float first = direction * reader_.number();
  const bool hasSecond = isOneOf(reader_.current(), "+-");
  if (before_ == 'd') {
    DotShift shift{.shift = first};
    if (hasSecond) shift.raise = readSecondNumber();
    chord_.options.dotShift = shift;
    reader_.back();
    return;
  }
  if (!hasSecond) {
    // Without a horizontal part there is no accidental shift: the sign moves the octave.
    reader_.moveTo(signColumn);
    chord_.pitch.octaveShift += sign == '+' ? 1 : -1;
    return;
  }
  const float heads = readSecondNumber();
  if (chord_.options.accidental) {
    chord_.options.accidental->raise = accidentalRaise(first);
    chord_.options.accidental->shift = accidentalShift(heads);
  }
  reader_.back();
}

/// The signed number after the sign that is the current character: digits, or a point and digits.
float ChordNoteReader::readSecondNumber() {
  const float direction = reader_.current() == '-' ? -1.0F : 1.0F;
  const char start = reader_.next();
  if (!isDigit(start) && !(start == '.' && isDigit(reader_.peek())))
    reader_.failBefore("Expected a number here!");
  return direction * reader_.number();
}

}  // namespace

void scanChordNote(ScanContext& context, bool insideTuplet) {
  Reader& reader = context.reader;
  if (!context.timing.voiceHasNotes()) reader.fail("A chord note must follow a note in the same voice!");
  const char letter = reader.next();
  if (letter < 'a' || letter > 'g') reader.fail("Expected chord note name here!");
  context.state.slurForNextNote.reset();
  context.symbols.add(ChordNoteReader(reader, insideTuplet).read(letter));
}

}  // namespace kwt
