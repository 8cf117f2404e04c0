/*
 * Reads a note or rest, together with the partner that a "." or "," gives it, into note symbols
 * and books their time in the voice. Each note is counted in its voice first, then NoteReader
 * consumes its options up to the end mark, then its duration is worked out, and only then does
 * account advance the timing. The duration digit lives in the scan state, so a note without one
 * takes the digit of an earlier note. A pair mark at the end of a note leads on to scanPartner at
 * once; one that begins a symbol of its own comes through scanJoinedPartner, which alters the note
 * already stored. A note that ends in "x" is handed to the tuplet scanner before any time is
 * booked.
 */
#include "notation/notes/note_scanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "notation/notes/accidentals.h"
#include "notation/notes/tuplet_scanner.h"
#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

// Both limits are in the unit that the user writes. Stored as half steps they become +40 and -8.
constexpr int kLongestLengthening = 20;
constexpr int kLongestShortening = 4;
static_assert(2 * std::max(kLongestLengthening, kLongestShortening) <=
                  std::numeric_limits<std::int8_t>::max(),
              "a stem change is kept in a byte");
// Thirty and a half steps down still leave 32.5 - 30.5 = 2 in accidentalRaise, so the sum that it
// truncates is positive for either sign.
constexpr float kMostAccidentalRaise = 30.5F;

/// The console lines that go with the warning about octave signs beside an octave digit.
void warnAboutOctaveSigns(ScanContext& context) {
  context.console.print().say("*********WARNING*********");
  context.display.show(context.reader.position(), "Before version 1.2, +/- was ignored if octave was!");
  context.console.say("explicitly specified.  May need to edit old editions");
}

/// The duration code of the longest plain value that fits in a bar: 48 gives the half note's.
std::optional<int> codeOfLongestValueIn(int barLength) {
  constexpr float kLn2 = 0.69315F;
  // The 0.1 guards exact powers of two: the logarithm of 64 over this constant comes out just
  // under 6 and would truncate to 5. A bar of 48 gives 5, hence the value 32.
  const int exponent = truncated(std::log(static_cast<float>(barLength) + 0.1F) / kLn2);
  for (const int code : {6, 3, 1, 8, 4, 2, 0, 9}) {
    // The cap at 30 keeps the shift inside an int.
    if (durationOfCode(code) == (1 << std::min(exponent, 30))) return code;
  }
  // The caller stores this empty result as the carried code, so a later note that relies on the
  // carried digit ends in the error of durationOfCurrentCode.
  return std::nullopt;
}

/// Reads one note or rest from its letter up to the blank or pair mark that ends it.
class NoteReader {
 public:
  NoteReader(ScanContext& context, PairRole pair) : context_(context), reader_(context.reader) {
    note_.pair = pair;
    // A partner's duration follows from the first note, so its first digit is already the octave:
    // in "c8.d4" the 4 is no duration, and the carried code stays 8.
    if (pair == PairRole::partner) digits_ = 1;
  }

  /// Reads the options; returns the character that ended them: a blank, ".", "," or "x".
  char readOptions(char letter);

  NoteSymbol& note() { return note_; }

 private:
  void readDigit(char digit);
  void readDot();
  void readHorizontalAccidentalShift(char sign);
  bool tryAccidentalShift(char sign);
  void readRestOffset(char sign);
  void readOctaveSign(char sign);
  void readStemChange(char kind);
  void readMultibarRest();
  void readAccidentalMark();
  [[noreturn]] void failIllegal(char found);

  ScanContext& context_;
  Reader& reader_;
  NoteSymbol note_;
  // Digits met so far, which decide what the next one means: duration code, then octave, then an
  // error.
  int digits_ = 0;
  bool signsBeforeOctave_ = false;
  char before_ = ' ';  // the option character before the current one
};

// Each helper called from this loop leaves the reader on the last character that it used, because
// the loop starts every turn with next(). A helper that reads a number ends up one character past
// it and must step back, or the following option would be skipped.
char NoteReader::readOptions(char letter) {
  note_.options.isRest = letter == 'r';
  note_.pitch.letter = letter;
  note_.durationCode = context_.state.durationCode.value_or(0);
  before_ = letter;
  while (true) {
    const char option = reader_.next();
    // Asked first, as one of them ends every note.
    if (option == ' ' || option == '.' || option == ',' || option == 'x') {
      // The "c" may stand before or after the accidental letter, so the mark is copied only when
      // all options are known.
      if (note_.options.accidental) note_.options.accidental->cautionary = note_.options.cautionary;
      return option;
    }
    if (isDigit(option)) {
      readDigit(option);
    } else if (option == 'd') {
      readDot();
    } else if (option == '<' || option == '>') {
      readHorizontalAccidentalShift(option);
    } else if ((option == '+' || option == '-') && note_.options.isRest) {
      readRestOffset(option);
    } else if (option == '+' || option == '-') {
      // The accidental shift has to be tried first, as readOctaveSign takes any sign.
      if (!tryAccidentalShift(option)) readOctaveSign(option);
    } else if (option == 'u' || option == 'l') {
      note_.options.stem = option == 'u' ? Stem::up : Stem::down;
    } else if (option == 'a') {
      note_.options.unbeamed = true;
    } else if (option == 'r' || option == 'e') {
      note_.options.side = option == 'r' ? HeadSide::right : HeadSide::left;
    } else if (option == 'c') {
      note_.options.cautionary = true;
    } else if (option == 'L' || option == 'S') {
      readStemChange(option);
    } else if (const std::optional<AccidentalKind> kind = accidentalOf(option)) {
      addAccidental(reader_, note_.options.accidental, *kind);
      // An "i" is understood only directly after an accidental letter; anywhere else it falls
      // through to failIllegal.
      if (reader_.accept('i')) note_.options.accidental->printed = false;
    } else if (option == 'p') {
      if (!note_.options.isRest) reader_.fail(R"(The option "p" only works with "r" (rest)!)");
      note_.options.fullBar = true;
    } else if (option == 'b') {
      if (!note_.options.isRest) reader_.fail(R"(You entered "b"; I expected "rb"!)");
      note_.options.blank = true;
    } else if (option == 'm') {
      // On a note the bar would hold the note and the rest sign of many bars.
      if (!note_.options.isRest) reader_.fail(R"(The option "m" only works with "r" (rest)!)");
      readMultibarRest();
      // The blank is already the current character here, so another turn of the loop would read
      // past the end of the symbol.
      return ' ';
    } else if (option == 'o') {
      if (!note_.options.isRest) reader_.fail(R"("o","L" options only legal for rest, not note!)");
      note_.options.uncentred = true;
    } else if (option == 'D' || option == 'F') {
      note_.options.doubled = true;
      note_.options.doubledAsDotted = note_.options.doubledAsDotted || option == 'F';
    } else if (option == 'A') {
      readAccidentalMark();
    } else if (option == 'T') {
      // A digit from 1 to 4 is consumed here, so it cannot be taken for a duration or an octave.
      // With "T5" there is one stroke, and the 5 goes on to readDigit.
      note_.options.tremoloStrokes = isOneOf(reader_.peek(), "1234") ? digitValue(reader_.next()) : 1;
    } else {
      failIllegal(option);
    }
    // After a multi-character option this is its last character, so "<" directly after "s" or "sA"
    // is accepted, but not after "su".
    before_ = reader_.current();
  }
}

void NoteReader::readDigit(char digit) {
  if (digits_ == 0) {
    note_.durationCode = digitValue(digit);
    context_.state.durationCode = note_.durationCode;
  } else if (digits_ == 1) {
    if (note_.options.isRest) reader_.fail(R"(Only one digit allowed after rest symbol "r"!)");
    note_.pitch.octave = digitValue(digit);
    // An octave digit overrides the signs before it: "c8+4" is in octave 4. Signs after the digit
    // count, so "c84+" is in octave 5. Both cases print the warning.
    note_.pitch.octaveShift = 0;
    if (signsBeforeOctave_) warnAboutOctaveSigns(context_);
  } else {
    reader_.fail(">2 digits in note symbol!");
  }
  ++digits_;
}

void NoteReader::readDot() {
  note_.dotted = true;
  if (reader_.accept('d')) note_.options.doubleDotted = true;
  // Without a number behind it the sign is no dot shift. It stays unread, and the loop handles it
  // as it would any other sign.
  if (!isOneOf(reader_.peek(), "+-") || !isOneOf(reader_.peek(2), "0123456789.")) return;
  DotShift shift;
  shift.shift = reader_.next() == '-' ? -1.0F : 1.0F;
  reader_.next();
  shift.shift *= reader_.number();
  // The second number is optional: "d-.5+2" sets shift to -0.5 and raise to 2, while "d-.5" leaves
  // the raise at its default.
  if (isOneOf(reader_.current(), "+-")) {
    const float sign = reader_.current() == '-' ? -1.0F : 1.0F;
    if (!isOneOf(reader_.next(), "0123456789.")) reader_.fail("Expected number after 2nd +/- (shift dot)!");
    shift.raise = sign * reader_.number();
  }
  reader_.back();
  note_.options.dotShift = shift;
}

void NoteReader::readHorizontalAccidentalShift(char sign) {
  if (!isOneOf(before_, "fsnA")) reader_.failBefore(R"(Expected "f", "s", "n" or "A" before "<" or ">"!)");
  if (!isOneOf(reader_.next(), "123456789.0")) reader_.fail("Expected number after </> (accidental shift)!");
  const float heads = (sign == '<' ? -1.0F : 1.0F) * reader_.number();
  if (!isAllowedAccidentalShift(heads))
    reader_.failBefore("Horizontal accidental shift must be >-5.35 and <1.0!");
  // The character before may be the note's own name "f" and not a flat, so there may be no
  // accidental to take the shift.
  if (note_.options.accidental) note_.options.accidental->shift = accidentalShift(heads);
  reader_.back();
}

/// "s+2-.5": an accidental shift only when a second sign follows the first number; else the first sign is an
/// octave sign.
bool NoteReader::tryAccidentalShift(char sign) {
  if (!isOneOf(before_, "fsnA") || !isDigit(reader_.peek())) return false;
  const int signColumn = reader_.column();
  reader_.next();
  const float steps = reader_.number();
  if (!isOneOf(reader_.current(), "+-")) {
    // Going back to the sign makes the number available again. In "cs+4" the "+" then moves the
    // octave, and the loop reads the 4 as the duration digit.
    reader_.moveTo(signColumn);
    return false;
  }
  if (steps > kMostAccidentalRaise) reader_.failBefore("Vertical accidental shift must be less than 31!");
  const float horizontalSign = reader_.current() == '-' ? -1.0F : 1.0F;
  if (!isOneOf(reader_.next(), "1234567890.")) reader_.fail("Expected 2nd number of accidental shift)!");
  const float heads = horizontalSign * reader_.number();
  if (!isAllowedAccidentalShift(heads))
    reader_.failBefore("Horiz. accidental shift must be >-5.35 and <1.0!");
  if (note_.options.accidental) {
    // For "s+2-.5" the raise becomes 2 and the shift -10, in twentieths of a head.
    note_.options.accidental->raise = accidentalRaise((sign == '-' ? -1.0F : 1.0F) * steps);
    note_.options.accidental->shift = accidentalShift(heads);
  }
  reader_.back();
  return true;
}

/// "r-2." is an offset of two steps down and the first rest of a dotted pair.
void NoteReader::readRestOffset(char sign) {
  const int first = reader_.column() + 1;
  reader_.next();
  const float steps = reader_.number();
  note_.options.restOffset = (sign == '-' ? -1 : 1) * nearest(steps);
  // The number reader also takes a trailing point. In "r-2." the last character used is that
  // point, so the reader is put back on the 2 and the loop meets the "." as a pair mark. A number
  // of a single character is left alone.
  const int last = reader_.column() - 1;
  reader_.moveTo(last > first && reader_.at(last) == '.' ? last - 1 : last);
}

void NoteReader::readOctaveSign(char sign) {
  const int step = sign == '+' ? 1 : -1;
  if (note_.pitch.octave) {
    warnAboutOctaveSigns(context_);
    *note_.pitch.octave += step;
  } else {
    // The flag is kept apart from the shift because signs can cancel: "c8+-4" has a shift of 0
    // when the octave digit arrives, yet still gets the warning.
    signsBeforeOctave_ = true;
    note_.pitch.octaveShift += step;
  }
}

void NoteReader::readStemChange(char kind) {
  if (!isOneOf(reader_.next(), ".0123456789:")) reader_.fail("There must be a number or colon here!");
  if (reader_.current() == ':') {
    if (!context_.state.stickyStem) reader_.fail("Turned off sticky stemlegth changes without turning on!");
    context_.state.stickyStem = false;
    // An empty change, with no half steps, is what marks the end of the sticky length.
    note_.stemChange = StemChange{};
    return;
  }
  const float amount = reader_.number();
  if (amount > (kind == 'L' ? kLongestLengthening : kLongestShortening)) {
    reader_.failBefore("Stemlength change amount too big!");
  }
  // The length 4 + n or 4 - n is rounded to halves before the usual length is taken off, so "S1.25" is two
  // half steps shorter, not three.
  constexpr float kNormalQuarters = 4.0F;
  constexpr auto kNormalHalfSteps = static_cast<int>(2 * kNormalQuarters);
  StemChange change{.halfSteps = static_cast<std::int8_t>(
                        nearest(2 * (kind == 'L' ? kNormalQuarters + amount : kNormalQuarters - amount)) -
                        kNormalHalfSteps)};
  // A colon after the amount is part of the option and stays consumed; any other character belongs
  // to the next option and is given back. The state remembers only that a sticky length is open,
  // while the length itself is in this note's change.
  if (reader_.current() == ':') {
    if (context_.state.stickyStem) reader_.fail("Turned on sticky stemshrinks when already on!");
    context_.state.stickyStem = true;
    change.startsSticky = true;
  } else {
    reader_.back();
  }
  note_.stemChange = change;
}

void NoteReader::readMultibarRest() {
  context_.timing.startMultibarRest();
  if (!isOneOf(reader_.next(), "123456789")) reader_.fail(R"(Expected an integer after "rm"!)");
  context_.timing.countMultibarRest(nearest(reader_.number()));
  // The caller reports a blank as the end mark without looking, so this check is what makes that
  // true.
  if (reader_.current() != ' ') reader_.fail(R"(Illegal character after "rm"!)");
}

void NoteReader::readAccidentalMark() {
  if (!isOneOf(reader_.peek(), "o+-<>"))
    reader_.fail(R"("o",+","-","<",">" are the only legal options here!)");
  if (reader_.accept('o')) {
    note_.options.accidentalsInOrder = true;
  } else if (note_.options.accidental) {
    // The sign or arrow after "A" is only peeked at. The loop reads it next, and the shift readers
    // accept it because the character before is then "A".
    note_.options.accidental->relativeShift = true;
  }
}

void NoteReader::failIllegal(char found) {
  // The cast to unsigned char makes a byte above 127 show as 128 to 255, even where char is
  // signed.
  throw InputError(reader_.position(), "Illegal character!",
                   Transcript().say("ASCII code:", static_cast<int>(static_cast<unsigned char>(found))));
}

/// The duration that the note takes in its voice, before any pair is made of it.
int durationOf(ScanContext& context, const NoteSymbol& note) {
  const Timing& timing = context.timing;
  // This comes before the code is looked up, so "rm12" works even when no duration digit has been
  // given yet.
  if (timing.inMultibarBar()) return timing.barLength();
  int duration = durationOfCurrentCode(context.state, note.dotted);
  // The duration already includes the first dot, and 3/2 times 7/6 is 7/4: a value of 16 is 24
  // with one dot and 28 with two.
  if (note.options.doubleDotted) duration = duration * 7 / 6;
  if (note.pair == PairRole::dottedFirst) duration = duration * 3 / 2;
  return duration;
}

void checkBeamable(ScanContext& context, int duration) {
  // Values of a quarter or more cannot stand in a forced beam, except right after a note of
  // duration 0, as the notes of a tuplet before its last are.
  if (!context.state.forcedBeamOpen || duration < kQuarter) return;
  const std::optional<int> before = context.timing.durationBeforeLast();
  if (!(before && *before == 0)) context.reader.fail("Unbeamable thing in forced beam!");
}

/// Counts the note in its voice and gives it its time.
void account(ScanContext& context, NoteSymbol& note) {
  context.timing.describeLast(
      {.doubled = note.options.doubled, .dottedInTuplet = note.options.dottedInTuplet});
  checkBeamable(context, note.duration);
  // Integer division can leave a partner nothing: a first note of 1 before a comma gives 1 / 2 =
  // 0. The test comes before advance, so such a note never enters the timing.
  if (note.duration == 0) context.reader.failBefore("The second note of this pair would last nothing!");
  // The reader stands on the character that ended the note, so the note's own last column is one
  // less.
  const int column = context.reader.column() - 1;
  note.endsBar = context.timing.advance(note.duration, column);
}

void countInVoice(ScanContext& context, char letter) {
  context.timing.countNote(letter == 'r');
  context.state.settleMarks();
}

/// Reads the partner of a pair, whose letter is next, and gives it `duration`.
void scanPartner(ScanContext& context, int duration) {
  const char letter = context.reader.next();
  if (!isOneOf(letter, "abcdefgr")) context.reader.fail(R"(Expected note name or "r" here!)");
  context.symbols.startSymbol(context.reader.position());
  countInVoice(context, letter);
  NoteReader reader(context, PairRole::partner);
  const char end = reader.readOptions(letter);
  // Only a blank may end a partner, so pairs do not chain ("c8.d.e" is refused) and a partner
  // cannot lead a tuplet.
  if (end != ' ') context.reader.fail("Illegal character!");
  NoteSymbol& partner = reader.note();
  partner.duration = duration;
  account(context, partner);
  context.symbols.add(partner);
}

}  // namespace

// A missing code and one that has no duration end in the same error, which shows -1 when there is
// no code.
int durationOfCurrentCode(const ScanState& state, bool dotted) {
  const std::optional<int> duration = state.durationCode ? durationOfCode(*state.durationCode) : std::nullopt;
  if (!duration) {
    throw FatalError(Transcript().print().say("You entered an invalid note-length value:",
                                              state.durationCode.value_or(-1)));
  }
  return dotted ? *duration * 3 / 2 : *duration;
}

void scanNote(ScanContext& context) {
  Reader& input = context.reader;
  const char letter = input.current();
  const bool plainRest = letter == 'r' && input.peek() == ' ';
  // A plain "r" after a rest as long as the bar lasts a bar too; it is printed as a full-bar rest only after
  // one ("p", or this same rule).
  const bool followsBarLongRest =
      context.timing.lastWasRest() && context.timing.lastDuration() == context.timing.barLength();
  // Both questions about the rest before must be settled ahead of countInVoice, which makes the
  // present note the last one. The test on the left also ensures that lastNote is asked only when
  // a rest precedes.
  const bool followsFullBarRest = followsBarLongRest && context.symbols.lastNote().options.fullBar;

  countInVoice(context, letter);
  NoteReader reader(context, PairRole::none);
  const char end = reader.readOptions(letter);
  NoteSymbol& note = reader.note();
  if (end == '.') note.pair = PairRole::dottedFirst;
  if (end == ',') note.pair = PairRole::commaFirst;
  if (plainRest && followsFullBarRest) note.options.fullBar = true;
  if (note.options.fullBar || (plainRest && followsBarLongRest)) {
    note.duration = context.timing.barLength();
    // The digit in force is replaced too: after a full-bar rest in a bar of 48, a note without a
    // digit lasts 32.
    context.state.durationCode = codeOfLongestValueIn(note.duration);
  } else {
    note.duration = durationOf(context, note);
  }
  if (end == 'x') {
    // Neither account nor symbols.add has run for the lead note at this point.
    scanTuplet(context, note);
    return;
  }
  account(context, note);
  context.symbols.add(note);
  // A first note of 16 is already 24 before a ".", and its partner gets 24 / 3 = 8. Before a ","
  // it stays 16 and the partner gets 16 / 2 = 8. The first note must be booked and stored by now,
  // since scanPartner counts and adds the next one.
  if (note.pair == PairRole::dottedFirst) scanPartner(context, note.duration / 3);
  if (note.pair == PairRole::commaFirst) scanPartner(context, note.duration / 2);
}

void scanJoinedPartner(ScanContext& context) {
  Reader& input = context.reader;
  const bool isComma = input.current() == ',';
  const std::optional<int> last = context.timing.lastDuration();
  if (!last) input.fail("A pair must follow a note in the same voice!");
  NoteSymbol& note = context.symbols.lastNote();
  int partner = *last / 2;
  JoiningDotSymbol join{.isComma = isComma};
  if (!isComma) {
    join.addedDuration = *last * 3 / 2 - *last;
    // The note's time was booked when it was read, so only the gain is added to the voice. For a
    // note of 16 that is 8, and the partner gets (16 + 8) / 3 = 8, just as when the dot is
    // attached to the note.
    context.timing.lengthenLast(join.addedDuration, input.column());
    note.duration += join.addedDuration;
    note.dotted = true;
    partner = (*last + join.addedDuration) / 3;
  }
  note.pair = isComma ? PairRole::commaFirst : PairRole::dottedFirst;
  context.symbols.add(join);
  scanPartner(context, partner);
}

}  // namespace kwt
