/*
 * Reads a tuplet from the character after its "x": the count or a tremolo, the options of its
 * number, then the notes and the marks among them. One reader object serves one group. It gathers
 * the head into a tuplet symbol, adds that and the lead note to the symbol sink, then reads note
 * after note until the written notes, doubled ones counted twice, fill the count. The duration of
 * the whole group moves from the lead to the last note, and the voice advances once by it.
 */
#include "notation/notes/tuplet_scanner.h"

#include "notation/commands/command_scanner.h"
#include "notation/marks/mark_scanners.h"
#include "notation/notes/accidentals.h"
#include "notation/notes/note_scanner.h"
#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

constexpr int kMostTupletNotes = 99;
constexpr float kMostNumberRaise = 64;
// Compared with the number as read, before it is turned into tenths: 1.5 passes and is kept as 15,
// while 1.6 is refused.
constexpr float kMostNumberShift = 1.51F;
constexpr int kMostSlope = 15;
// Also compared before rounding: 15 passes, but 15.4 is refused although it would round to 15.
constexpr float kMostAlternateNumber = 15.1F;
// One more than the steepest slope, so that a slope of either sign is rounded as a positive
// number: -2.4 becomes 13.6, rounds to 14 and gives -2.
constexpr int kSlopeBias = 16;
constexpr std::string_view kOvershoot = "Doubled notes make this xtuplet longer than its count!";

/// Main beams and strokes of a two-note tremolo, when the input does not give them.
TwoNoteTremolo defaultTremolo(int durationCode) {
  // Beams and strokes add up to three in each case. The half note, code 2, takes the default case
  // and so is beamed, as readTremolo demands.
  switch (durationCode) {
    case 4:
      return {.beams = 0, .strokes = 3};
    case 8:
      return {.beams = 1, .strokes = 2};
    case 1:
      return {.beams = 2, .strokes = 1};
    default:
      return {.beams = 3, .strokes = 0};
  }
}

// Holds the state of a single group. Both counters start at zero and are not reset, so each tuplet
// needs an object of its own.
class TupletReader {
 public:
  TupletReader(ScanContext& context, NoteSymbol& lead)
      : context_(context), reader_(context.reader), lead_(lead) {}

  void read();

 private:
  void readCount();
  void readTremolo();
  void readLeadMark();
  void readNumberOptions();
  void readNumberShift(char sign);
  void readSlope();
  void readMember(int index);
  void readMarks(int index);
  void readMemberOptions(NoteSymbol& member);
  bool tryMemberAccidentalShift(NoteSymbol& member, char sign, char before);

  ScanContext& context_;
  Reader& reader_;
  NoteSymbol& lead_;
  TupletSymbol tuplet_;
  // Notes that count twice, the lead included. Added to the number of notes written, it gives the
  // places of the tuplet filled so far.
  int doubledCount_ = 0;
  // Signed numbers met after "n". Their order alone tells them apart: the first is the raise, the
  // second the sideways shift.
  int shiftCount_ = 0;
};

void TupletReader::read() {
  // Kept before the lead's duration is set to zero below; the last note receives it.
  const int total = lead_.duration;
  tuplet_.nominal = durationOfCurrentCode(context_.state, lead_.dotted);
  readCount();
  // Tested only after readCount, since a "D" or "F" behind the count can still set the option.
  if (lead_.options.doubled) doubledCount_ = 1;
  if (1 + doubledCount_ > tuplet_.count) reader_.fail(kOvershoot);

  lead_.duration = 0;
  // Must come before readMember counts another note, which would then be the last one that the
  // timing describes.
  context_.timing.describeLast(
      {.doubled = lead_.options.doubled, .dottedInTuplet = lead_.options.dottedInTuplet});
  context_.symbols.add(tuplet_);
  context_.symbols.add(lead_);
  for (int index = 2; index <= tuplet_.count; ++index) {
    readMember(index);
    // With "x3D" the lead fills two places, so after the second note 2 + 1 = 3 and the loop ends.
    // If that note were doubled too, 2 + 2 = 4 would stop the run.
    const int reached = index + doubledCount_;
    if (reached > tuplet_.count) reader_.fail(kOvershoot);
    if (reached == tuplet_.count) break;
  }

  // With a count of 1 the loop above reads nothing, and the last note is the lead itself.
  NoteSymbol& last = context_.symbols.lastNote();
  last.duration = total;
  // The reader stands on the blank that ended the note, so the column before it is the note's own
  // last character.
  last.endsBar = context_.timing.advance(total, reader_.column() - 1);
}

void TupletReader::readCount() {
  const char first = reader_.next();
  if (first == 'T') {
    readTremolo();
  } else {
    if (first < '1' || first > '9')
      reader_.fail(R"(First char after "x" in xtuplet must be "1"-"9" or "T"!)");
    tuplet_.count = nearest(reader_.number());
    if (tuplet_.count > kMostTupletNotes) reader_.fail("Xtuplet cannot have more than 99 notes!");
    if (!isOneOf(reader_.current(), " DFnd"))
      reader_.fail(R"(Only legal characters here are " ","D","F","n"!)");
    // The number leaves the reader on the character after it. Stepping back lets the peeks below
    // see that character again.
    reader_.back();
  }
  readLeadMark();
  if (reader_.peek() == 'n') {
    reader_.next();
    readNumberOptions();
  }
  if (reader_.next() != ' ') reader_.fail(R"(Only legal characters here are " ","n"!)");
}

void TupletReader::readTremolo() {
  tuplet_.count = 2;
  TwoNoteTremolo tremolo = defaultTremolo(lead_.durationCode);
  const char beams = reader_.peek();
  if (!isOneOf(beams, "0123 ")) {
    // Steps onto the refused character first, so that it is the current one when the run stops.
    reader_.next();
    reader_.fail(R"(First char after "T" in xtuplet must be "0"-"3" or blank!)");
  }
  // A digit replaces only its own default: "T1 " on code 4 gives one beam and keeps the three
  // strokes. A strokes digit can only follow a beams digit.
  if (beams != ' ') {
    reader_.next();
    tremolo.beams = digitValue(beams);
    if (tremolo.beams == 0 && lead_.durationCode == 2)
      reader_.fail("Unbeamed half-note 2-note tremolo forbidden.");
    const char strokes = reader_.peek();
    if (!isOneOf(strokes, "0123 ")) {
      reader_.next();
      reader_.fail(R"(This char must be "0"-"3" or blank!)");
    }
    if (strokes != ' ') {
      reader_.next();
      tremolo.strokes = digitValue(strokes);
    }
  }
  tuplet_.tuplet.tremolo = tremolo;
  tuplet_.tuplet.numberHidden = true;
}

/// "D" or "F": the lead note counts twice; "d": it is dotted and the next note half as long.
void TupletReader::readLeadMark() {
  const char mark = reader_.peek();
  if (mark == 'D' || mark == 'F') {
    reader_.next();
    lead_.options.doubled = true;
    lead_.options.doubledAsDotted = lead_.options.doubledAsDotted || mark == 'F';
  } else if (mark == 'd') {
    reader_.next();
    lead_.options.dottedInTuplet = true;
  }
}

void TupletReader::readNumberOptions() {
  Tuplet& tuplet = tuplet_.tuplet;
  // "n" with nothing after it hides the number. The blank is only peeked at, because readCount
  // still has to read it.
  if (reader_.peek() == ' ') {
    tuplet.numberHidden = true;
    return;
  }
  while (reader_.peek() != ' ') {
    const char option = reader_.next();
    if (option == 'f') {
      tuplet.numberFlipped = true;
    } else if (option == '+' || option == '-') {
      readNumberShift(option);
    } else if (option == 's') {
      readSlope();
    } else if (option >= '1' && option <= '9') {
      const float number = reader_.number();
      if (number > kMostAlternateNumber)
        reader_.failBefore(R"(Alternate xtup number after "n" must be <16!)");
      tuplet.number = nearest(number);
      reader_.back();
    } else {
      reader_.fail(R"(Illegal character after "n" in xtup!)");
    }
  }
}

// Reads one signed number, the sign being the current character. "n+3-1.5" gives a raise of 3,
// then a shift of -15 tenths.
void TupletReader::readNumberShift(char sign) {
  if (!isOneOf(reader_.next(), "0123456789.")) reader_.fail(R"(This character should be a digit or "."!)");
  const float amount = reader_.number();
  const float direction = sign == '-' ? -1.0F : 1.0F;
  ++shiftCount_;
  if (shiftCount_ == 1) {
    if (amount > kMostNumberRaise) reader_.fail(R"(Shift number after "n" in xtup is out of range!)");
    tuplet_.tuplet.numberRaise = static_cast<int>(direction) * nearest(amount);
  } else if (shiftCount_ == 2) {
    if (amount > kMostNumberShift) reader_.fail(R"(Shift number after "n" in xtup is out of range!)");
    constexpr float kTenths = 10.0F;
    tuplet_.tuplet.numberShift = static_cast<int>(direction) * nearest(kTenths * amount);
  } else {
    reader_.fail(R"(Only 2 shifts are allowed after "n" in xtup!)");
  }
  reader_.back();
}

void TupletReader::readSlope() {
  const char sign = reader_.next();
  if (sign != '+' && sign != '-') reader_.fail(R"(For slope adjustment, this character must be "+" or "-"!)");
  const char digit = reader_.next();
  if (digit < '1' || digit > '9') reader_.fail("This character should be a digit!");
  const float amount = reader_.number();
  if (nearest(amount) > kMostSlope) reader_.fail("Slope adjustment cannot exceed 15!");
  tuplet_.tuplet.bracketSlope = nearest((sign == '-' ? -amount : amount) + kSlopeBias) - kSlopeBias;
  reader_.back();
}

void TupletReader::readMember(int index) {
  // The member counts before the marks in front of it, so the limit is met where the previous one ended.
  context_.timing.countNote(false);
  readMarks(index);
  const char letter = reader_.current();
  if (!isOneOf(letter, "abcdefgr")) reader_.fail("In xtup, this character is not allowed!");
  context_.symbols.startSymbol(reader_.position());
  // The note was counted before its letter was known, so the timing learns only here whether it is
  // a rest.
  context_.timing.markLastAsRest(letter == 'r');
  // Has to follow readMarks: marks read there that wait for a note are met by this one, and the
  // next member may have graces of its own.
  context_.state.settleMarks();

  NoteSymbol member{.pitch = {.letter = letter}, .durationCode = lead_.durationCode};
  member.options.isRest = letter == 'r';
  readMemberOptions(member);
  if (member.options.doubled) ++doubledCount_;
  context_.timing.describeLast(
      {.doubled = member.options.doubled, .dottedInTuplet = member.options.dottedInTuplet});
  context_.symbols.add(member);
}

/// The marks that may stand between the notes of a tuplet; the next member's letter ends them.
void TupletReader::readMarks(int index) {
  while (true) {
    const std::optional<char> found = reader_.nextNonBlank();
    if (!found) reader_.failAt(reader_.column() + 1, "Input ends inside this symbol!");
    const char first = *found;
    context_.symbols.startSymbol(reader_.position());
    if (first == 'o') {
      scanOrnament(context_, true);
    } else if (isOneOf(first, "st(){}")) {
      scanSlur(context_, true);
    } else if (isDigit(first) || isOneOf(first, "#-nx_")) {
      // Index 2 means that the figure stands between the lead and the second note, so it belongs
      // to the lead.
      if (index != 2) reader_.fail("Figure in xtup only allowed on 1st note!");
      scanFigure(context_, true);
    } else if (first == 'G') {
      scanGraces(context_);
    } else if (first == '\\') {
      scanLiteral(context_);
    } else if (first == '"') {
      scanLyric(context_);
    } else if (first == 'M') {
      reader_.fail("Macros not yet allowed in xtuplets!");
    } else if (first == 'X') {
      scanSpace(context_);
    } else if (first == 'z') {
      scanChordNote(context_, true);
    } else if (first == 'D') {
      scanDynamic(context_);
    } else if (first == '%') {
      if (reader_.column() != 1) reader_.fail(R"(Comment must have "%" in column 1!)");
      reader_.skipRestOfLine();
    } else if (first == '?') {
      scanArpeggio(context_, true);
    } else if (first == 'C') {
      scanClefChange(context_);
    } else if (first == ']' && reader_.peek() == '[' && reader_.peek(2) == ' ') {
      reader_.next();
      reader_.next();
      context_.symbols.add(BeamEndSymbol::secondaryBreak);
    } else {
      return;
    }
  }
}

// Members share the lead's duration code, so a digit here is an octave, not a duration. A blank
// ends the options.
void TupletReader::readMemberOptions(NoteSymbol& member) {
  char before = member.pitch.letter;
  while (true) {
    const char option = reader_.next();
    if (option == ' ') break;
    if (option >= '1' && option <= '8') {
      member.pitch.octave = digitValue(option);
      // A digit overrides earlier signs, while later signs step from it: "c+4" is octave 4, "c4+"
      // is octave 5, and "c++" leaves a relative shift of 2.
      member.pitch.octaveShift = 0;
    } else if (option == 'u' || option == 'l') {
      member.options.stem = option == 'u' ? Stem::up : Stem::down;
    } else if (option == 'c') {
      member.options.cautionary = true;
    } else if (option == 'b') {
      member.options.blank = member.options.isRest;
    } else if (const std::optional<AccidentalKind> kind = accidentalOf(option)) {
      addAccidental(reader_, member.options.accidental, *kind);
      if (reader_.accept('i')) member.options.accidental->printed = false;
    } else if ((option == '+' || option == '-') && member.options.isRest && isDigit(reader_.peek())) {
      reader_.next();
      member.options.restOffset = (option == '-' ? -1 : 1) * nearest(reader_.number());
      reader_.back();
    } else if (option == '+' || option == '-' || option == '<' || option == '>') {
      if (!tryMemberAccidentalShift(member, option, before)) {
        if (option == '<' || option == '>') reader_.fail("Illegal option on xtuplet note!");
        const int step = option == '+' ? 1 : -1;
        if (member.pitch.octave) {
          *member.pitch.octave += step;
        } else {
          member.pitch.octaveShift += step;
        }
      }
    } else if (option == 'D' || option == 'F') {
      member.options.doubled = true;
      member.options.doubledAsDotted = member.options.doubledAsDotted || option == 'F';
    } else if (option == 'd') {
      member.options.dottedInTuplet = true;
    } else {
      reader_.fail("Illegal option on xtuplet note!");
    }
    // Takes the reader's current character rather than the option, since a branch may have read
    // further: after "s<.5" it is "5", so a following sign moves the octave.
    before = reader_.current();
  }
  // Done after the loop because "c" may come before or after the accidental.
  if (member.options.accidental) member.options.accidental->cautionary = member.options.cautionary;
}

/// As on any note: "s+2-.5" or "s<.5" after an accidental. A sign that brings no shift moves the octave.
bool TupletReader::tryMemberAccidentalShift(NoteSymbol& member, char sign, char before) {
  if (!isOneOf(before, "fsn") || !isOneOf(reader_.peek(), "0123456789.")) return false;
  // Remembered for the way back: "+" or "-" needs a second signed number to be a shift. For "s+2"
  // the reader returns to the "+", which then moves the octave, and the "2" is read as an option
  // again.
  const int signColumn = reader_.column();
  reader_.next();
  const float first = reader_.number();
  if (sign == '<' || sign == '>') {
    const float heads = sign == '<' ? -first : first;
    // The test is needed because `before` starts as the note's letter, so an "f" can be the pitch
    // of a note without an accidental.
    if (member.options.accidental) member.options.accidental->shift = accidentalShift(heads);
    reader_.back();
    return true;
  }
  if (!isOneOf(reader_.current(), "+-")) {
    reader_.moveTo(signColumn);
    return false;
  }
  const float direction = reader_.current() == '-' ? -1.0F : 1.0F;
  // After the second sign there is no way back: without a number the run stops. "s+2-.5" passes 2
  // on for the raise and -0.5 for the shift.
  if (!isOneOf(reader_.next(), "0123456789.")) reader_.fail("Illegal option on xtuplet note!");
  const float heads = direction * reader_.number();
  if (member.options.accidental) {
    member.options.accidental->raise = accidentalRaise(sign == '-' ? -first : first);
    member.options.accidental->shift = accidentalShift(heads);
  }
  reader_.back();
  return true;
}

}  // namespace

// The caller's `lead` is changed on the way: its duration is set to zero, and a mark after the
// count can make it doubled or dotted.
void scanTuplet(ScanContext& context, NoteSymbol& lead) {
  TupletReader(context, lead).read();
}

}  // namespace kwt
