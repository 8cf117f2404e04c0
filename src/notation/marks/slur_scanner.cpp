#include <algorithm>

#include "notation/marks/mark_scanners.h"
#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

constexpr int kMostRaise = 30;
constexpr float kMostShift = 6.3F;
constexpr float kMostMidHeight = 31;
constexpr float kTenths = 10.0F;

/// The shape codes of the letters "f", "n", "h" and "H"; "HH" is one more than "H".
constexpr int kFlatShape = 1;
constexpr int kNormalShape = 2;
constexpr int kHighShape = 4;
constexpr int kHigherShape = 5;

bool isIdentifier(char c) {
  return isDigit(c) || (c >= 'A' && c <= 'Z');
}

/// Reads the options of a slur or tie mark up to the blank that ends it.
class SlurReader {
 public:
  SlurReader(ScanContext& context, bool insideTuplet)
      : reader_(context.reader),
        postScript_(context.state.slurStyle == SlurStyle::postScript),
        insideTuplet_(insideTuplet) {}

  SlurSymbol read(char mark);

 private:
  void readOption(char option);
  void readIdentifier(char id);
  void readShape(char letter);
  void readAdjustment();
  void readNumber(char sign);
  void readCurve();
  void readBreakOffset();
  float readMagnitude();

  Reader& reader_;
  bool postScript_;
  bool insideTuplet_;
  SlurSymbol slur_;
  int position_ = 0;  // of the option character, from 1 right after the mark
  int numberCount_ = 0;
  int breakOffsetCount_ = 0;
};

SlurSymbol SlurReader::read(char mark) {
  slur_.mark = mark;
  slur_.options.tieForm = mark == '{' || mark == '}';
  while (true) {
    const char option = reader_.next();
    ++position_;
    if (option == ' ') return slur_;
    readOption(option);
  }
}

void SlurReader::readOption(char option) {
  if (slur_.mark == 't' && option == 't') reader_.fail(R"(Cannot use "t" as an option on a tie!)");
  if (!isOneOf(option, "udltb+-fnhHpsv") || (option == 'd' && !insideTuplet_)) {
    readIdentifier(option);
    return;
  }
  switch (option) {
    case 'u':
    case 'l':
      slur_.options.side = option == 'u' ? Stem::up : Stem::down;
      break;
    case 't':
      slur_.options.tieForm = true;
      break;
    case 'b':
      slur_.options.dotted = true;
      break;
    case 'v':
      slur_.options.stemSide = true;
      break;
    case 'd':
      break;  // an old letter with no meaning
    case 'p':
      readAdjustment();
      break;
    case 's':
      readBreakOffset();
      break;
    case '+':
    case '-':
      readNumber(option);
      break;
    default:
      readShape(option);
  }
}

void SlurReader::readIdentifier(char id) {
  if (!isIdentifier(id)) reader_.fail("Illegal character in slur symbol!");
  if (position_ != 1) {
    reader_.fail(insideTuplet_ ? "Slur ID must be 2nd character in slur symbol!"
                               : "Slur ID must be second character in slur symbol!");
  }
  if (!postScript_ && slur_.mark == 't') reader_.fail("Slur ID not allowed on non-postscript tie!");
  slur_.id = id;
  if (reader_.accept('x')) slur_.options.eitherVoice = true;
}

void SlurReader::readShape(char letter) {
  const bool reshapesTie = postScript_ && slur_.mark == 't' && !insideTuplet_;
  int shape = kNormalShape;
  if (letter == 'H') {
    // Right after the mark a single "H" is not checked; "HH" is one shape wherever it stands.
    shape = kHigherShape;
    if (position_ != 1 && reshapesTie) reader_.fail("Cannot reshape postscript ties this way!");
    if (reader_.accept('H')) {
      if (reshapesTie) reader_.fail("Cannot reshape postscript ties this way!");
      ++shape;
      ++position_;
    }
  } else if (letter == 'f' || letter == 'h') {
    if (reshapesTie) reader_.fail("Cannot reshape postscript ties this way!");
    shape = letter == 'f' ? kFlatShape : kHighShape;
  }
  slur_.options.shape = shape;
  if (letter != 'n') slur_.fontShape = shape;
}

/// "p+s", "p-s", "p+t", "p-t": of several, the first in the list of adjustments holds.
void SlurReader::readAdjustment() {
  if (!postScript_) reader_.fail(R"(Must use postscript slurs ("Ap") to use this option!)");
  const char sign = reader_.next();
  if (sign != '+' && sign != '-') reader_.fail(R"(Expected "+" or "-" here!)");
  const char kind = reader_.next();
  if (kind != 's' && kind != 't') reader_.fail(R"(Expected "s" or "t" here!)");
  position_ += 2;
  const SlurAdjustment adjustment = kind == 's'
                                        ? (sign == '+' ? SlurAdjustment::slursOn : SlurAdjustment::slursOff)
                                        : (sign == '+' ? SlurAdjustment::tiesOn : SlurAdjustment::tiesOff);
  std::optional<SlurAdjustment>& given = slur_.options.adjustment;
  given = given ? std::min(*given, adjustment) : adjustment;
}

/// The first signed number raises the ends, the second shifts them, the third sets the height of the middle.
void SlurReader::readNumber(char sign) {
  ++numberCount_;
  if (!postScript_ && slur_.mark == 't' && !insideTuplet_) {
    reader_.fail(R"("+|-" for slur height only allowed in "s"-slurs!)");
  }
  const float magnitude = readMagnitude();
  const int direction = sign == '-' ? -1 : 1;
  if (numberCount_ == 1) {
    if (nearest(magnitude) > kMostRaise)
      reader_.failBefore("Magnitude of slur height adjustment cannot exceed 30!");
    slur_.options.raise = direction * nearest(magnitude);
  } else if (numberCount_ == 2) {
    if (magnitude > kMostShift) {
      reader_.failBefore(insideTuplet_ ? "Slur horiz shift must be in the range (-6.3,6.3)!"
                                       : "Slur horiz shift must be in range (-6.3,6.3)!");
    }
    slur_.options.shift = direction * truncated(kTenths * magnitude + 0.5F);
  } else {
    if (magnitude > kMostMidHeight) reader_.failBefore("Slur midheight must be in the range (-31,31)!");
    slur_.options.shape = direction * nearest(magnitude);
    slur_.fontShape = slur_.options.shape;
    if (reader_.current() == ':') {
      readCurve();
      return;
    }
  }
  reader_.back();
}

/// ":25" after the third number: two digits from 0 to 7.
void SlurReader::readCurve() {
  SlurCurve curve;
  for (int* digit : {&curve.start, &curve.end}) {
    const char c = reader_.next();
    constexpr float kMiddle = 3.5F;
    constexpr float kMostFromMiddle = 3.6F;
    if (std::abs(static_cast<float>(digitValue(c)) - kMiddle) > kMostFromMiddle) {
      reader_.fail("Slur curve parameter must be in range (0,7)!");
    }
    *digit = digitValue(c);
  }
  slur_.options.curve = curve;
}

/// "s+2-.5": where a PostScript slur ends before a line break; a second "s" gives where it starts again after
/// it.
void SlurReader::readBreakOffset() {
  if (!postScript_) reader_.fail("May not use linebreak slur options with font-based slurs!");
  const char sign = reader_.next();
  if (sign != '+' && sign != '-') reader_.fail(R"(This character must be "+" or "-"!)");
  SlurBreakOffset offset;
  const float raise = readMagnitude();
  if (nearest(raise) > kMostRaise)
    reader_.failBefore("Magnitude of slur height adjustment cannot exceed 30!");
  offset.raise = (sign == '-' ? -1 : 1) * nearest(raise);
  if (isOneOf(reader_.current(), "+-")) {
    const int direction = reader_.current() == '-' ? -1 : 1;
    const float shift = readMagnitude();
    if (shift > kMostShift) reader_.failBefore("Slur horiz shift must be in range (-6.3,6.3)!");
    offset.shift = direction * nearest(kTenths * shift);
  }
  (breakOffsetCount_++ == 0 ? slur_.options.beforeBreak : slur_.options.afterBreak) = offset;
  reader_.back();
}

/// The number after a sign; the character after it is then the current one.
float SlurReader::readMagnitude() {
  const char start = reader_.next();
  if (!isDigit(start) && !(start == '.' && isDigit(reader_.peek()))) reader_.fail("Expected a number here!");
  return reader_.number();
}

}  // namespace

void scanSlur(ScanContext& context, bool insideTuplet) {
  const char mark = context.reader.current();
  const bool starts = mark == '(' || mark == '{';
  // Every other mark is taken at the note just entered, which must be in this voice of this block.
  if (!starts && !context.timing.voiceHasNotes())
    context.reader.fail(concat('"', mark, R"(" must follow a note in the same voice!)"));
  if (starts) context.state.slurForNextNote = context.symbols.position();
  context.symbols.add(SlurReader(context, insideTuplet).read(mark));
}

}  // namespace kwt
