/*
 * Reads ornament marks and adds a symbol for each. read() checks the letter, sends the end of a
 * repetition, segnos and breaths to their own methods, and builds the other ornaments itself.
 * These and breaths share readEnd, which takes the closing blank, a colon that starts repetition,
 * or a signed shift. Two flags in the scan state outlive the reader object: one tells whether
 * repetition is on, the other whether the block has its segno. Starting and ending a repetition
 * must alternate.
 */
#include "notation/marks/mark_scanners.h"
#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

constexpr std::string_view kOrnamentLetters = "(stmgx+Tupf._)e:>^bcCG";
// Lacks "f", "g", "C" and "G"; read() refuses the first two with a message of their own.
constexpr std::string_view kTupletOrnamentLetters = "(stmx+Tup._)e:>^bc";

// Expects a letter that read() has let through. The default serves "G", and also "e", whose kind
// read() replaces right after.
OrnamentKind kindOf(char letter) {
  switch (letter) {
    case '(':
      return OrnamentKind::leftParenthesis;
    case 's':
      return OrnamentKind::longShake;
    case 't':
      return OrnamentKind::shake;
    case 'm':
      return OrnamentKind::mordent;
    case 'x':
      return OrnamentKind::cross;
    case '+':
      return OrnamentKind::plus;
    case 'T':
      return OrnamentKind::trill;
    case 'u':
      return OrnamentKind::pizzicato;
    case 'p':
      return OrnamentKind::staccatissimo;
    case 'f':
      return OrnamentKind::fermata;
    case '.':
      return OrnamentKind::staccato;
    case '_':
      return OrnamentKind::tenuto;
    case ')':
      return OrnamentKind::rightParenthesis;
    case '>':
      return OrnamentKind::accent;
    case '^':
      return OrnamentKind::strongAccent;
    case 'C':
      return OrnamentKind::coda;
    default:
      return OrnamentKind::smallSegno;
  }
}

OrnamentKind editorialKindOf(char accidental) {
  switch (accidental) {
    case 's':
      return OrnamentKind::editorialSharp;
    case 'f':
      return OrnamentKind::editorialFlat;
    case 'n':
      return OrnamentKind::editorialNatural;
    // The caller has admitted only "s", "f", "n" and "?", so this is the question mark.
    default:
      return OrnamentKind::editorialQuery;
  }
}

/// A shift after an ornament: "+2", and then maybe "-.5".
struct OrnamentShift {
  int raise = 0;
  std::optional<float> shift;
};

// Lives for one ornament: scanOrnament makes it, calls read() once and drops it.
class OrnamentReader {
 public:
  OrnamentReader(ScanContext& context, bool insideTuplet)
      : context_(context), reader_(context.reader), insideTuplet_(insideTuplet) {}

  void read();

 private:
  void endRepetition();
  void readSegno();
  void readTrill(Ornament& ornament);
  void readBreath(char letter);
  /// Reads the character that ends the ornament and what follows it. Returns whether repetition begins.
  bool readEnd(std::optional<OrnamentShift>& shift, bool afterTrill = false);
  void startRepetition(bool afterTrill);

  ScanContext& context_;
  Reader& reader_;
  bool insideTuplet_;
};

void OrnamentReader::read() {
  // An ornament belongs to a note already entered; inside a tuplet this test is skipped.
  if (!insideTuplet_ && !context_.timing.voiceHasNotes()) {
    reader_.fail(R"("o" must be in same input block, after affected note!)");
  }
  const char letter = reader_.next();
  if (insideTuplet_ && (letter == 'f' || letter == 'g'))
    reader_.fail("Fermata or segno not allowed in xtuplet!");
  if (!isOneOf(letter, insideTuplet_ ? kTupletOrnamentLetters : kOrnamentLetters))
    reader_.fail("Illegal ornament!");
  if (letter == ':') {
    endRepetition();
    return;
  }
  if (letter == 'g') {
    readSegno();
    return;
  }
  if (letter == 'b' || letter == 'c') {
    readBreath(letter);
    return;
  }

  Ornament ornament{.kind = kindOf(letter)};
  if (letter == 'T') {
    readTrill(ornament);
  } else if (letter == 'f') {
    // peek() leaves the character unread, so readEnd can still take the blank, sign or colon.
    if (!isOneOf(reader_.peek(), " d+-:")) {
      reader_.next();
      reader_.fail(R"(Illegal character after "f" in fermata ornament symbol!)");
    }
    if (reader_.accept('d')) ornament.kind = OrnamentKind::fermataBelow;
  } else if (letter == 'e') {
    const char accidental = reader_.next();
    if (!isOneOf(accidental, "sfn?")) reader_.fail(R"(Illegal character after "e" in edit. accid. symbol!)");
    ornament.kind = editorialKindOf(accidental);
    // In "oes?" the "s" gives the editorial sharp and the "?" marks it as queried.
    if (reader_.accept('?')) ornament.queried = true;
  }
  std::optional<OrnamentShift> shift;
  const bool repeats = readEnd(shift, letter == 'T');
  if (shift) {
    ornament.raise = shift->raise;
    ornament.shift = shift->shift;
  }
  context_.symbols.add(OrnamentSymbol{.ornament = ornament, .repeats = repeats});
}

void OrnamentReader::endRepetition() {
  if (reader_.next() != ' ') {
    reader_.fail(insideTuplet_ ? R"(":" must be followed by blank in "o: "!)"
                               : R"(Expected blank after "o:"!)");
  }
  // startRepetition sets this flag, so "o: " needs an earlier ornament such as "ot: ".
  if (!context_.state.repeatedOrnaments)
    reader_.failBefore("Turned off repeated ornaments before they were on!");
  context_.state.repeatedOrnaments = false;
  context_.symbols.add(EndOrnamentsSymbol{});
}

/// "og", "og-2": only one in a block, and only in voice 1.
void OrnamentReader::readSegno() {
  if (context_.state.segnoGiven) reader_.fail(R"(Sorry, only one "segno" per input block!)");
  if (context_.timing.voiceNumber() != 1) reader_.fail("segno can only be in voice 1!");
  context_.state.segnoGiven = true;
  SegnoSymbol segno;
  if (reader_.accept('-')) {
    if (isDigit(reader_.peek())) {
      reader_.next();
      // accept() has already taken the sign, so it is applied to the value here: "og-2.5" gives
      // -2. Digits, hyphens and colons left over are skipped below without being used as values.
      segno.raise = -truncated(reader_.number());
      reader_.back();
    }
  } else if (isDigit(reader_.peek())) {
    reader_.next();
    segno.raise = truncated(reader_.number());
    reader_.back();
  }
  while (isOneOf(reader_.peek(), "-0123456789:")) reader_.next();
  if (reader_.next() != ' ') reader_.fail("Illegal character in segno ornament symbol!");
  context_.symbols.add(segno);
}

/// "oT", "oTt", "oT2.5": a trill, with the length of its wavy line in note skips.
void OrnamentReader::readTrill(Ornament& ornament) {
  if (reader_.accept('t')) ornament.kind = OrnamentKind::trillLine;
  // This number comes before the sign of a shift: "oTt2.5+3 " gives a trill line of length 2.5,
  // raised by 3.
  if (isDigit(reader_.peek()) || reader_.peek() == '.') {
    reader_.next();
    ornament.trillLength = reader_.number();
    reader_.back();
  }
}

/// "ob", "oc+2-1": a breath mark or a caesura, raised in steps and shifted in tenths of a head.
void OrnamentReader::readBreath(char letter) {
  std::optional<OrnamentShift> shift;
  readEnd(shift);
  Breath breath{.isCaesura = letter == 'c'};
  if (shift) {
    breath.raise = shift->raise;
    constexpr float kTenths = 10.0F;
    // With "oc+2-.5" the raise is 2 and the shift becomes 10 * -0.5 = -5. Without a second number
    // the breath keeps its default shift.
    if (shift->shift) breath.shift = nearest(kTenths * *shift->shift);
  }
  context_.symbols.add(BreathSymbol{breath});
}

// A shift and a repetition exclude each other, so when this returns true it has left the shift
// untouched.
bool OrnamentReader::readEnd(std::optional<OrnamentShift>& shift, bool afterTrill) {
  const char end = reader_.next();
  if (end == ' ') return false;
  if (end == ':') {
    startRepetition(afterTrill);
    return true;
  }
  if (end != '+' && end != '-') reader_.fail("Illegal character in ornament symbol!");
  if (!isDigit(reader_.peek())) reader_.failAt(reader_.column() + 1, "There should be an integer here!");
  reader_.next();
  // In "ot+2-.5 " the first number gives raise 2 and the second gives shift -0.5; the reader ends
  // on the "5" with the blank unread.
  shift = OrnamentShift{.raise = nearest((end == '-' ? -1.0F : 1.0F) * reader_.number())};
  if (reader_.current() == ':') reader_.fail("Cannot shift AND repeat an ornament!");
  if (isOneOf(reader_.current(), "+-")) {
    const float direction = reader_.current() == '-' ? -1.0F : 1.0F;
    if (!isDigit(reader_.peek()) && reader_.peek() != '.') {
      reader_.failAt(reader_.column() + 1, "There should be a number here!");
    }
    reader_.next();
    shift->shift = direction * reader_.number();
  }
  reader_.back();
  return false;
}

// The flag for a trill changes nothing but the wording of the error.
void OrnamentReader::startRepetition(bool afterTrill) {
  if (reader_.next() != ' ') {
    reader_.fail(afterTrill ? R"(Expected blank after ":"!)" : R"(":" must be followed by blank in "o: "!)");
  }
  if (context_.state.repeatedOrnaments) reader_.fail("Turned on repeated ornaments but already on!");
  context_.state.repeatedOrnaments = true;
}

}  // namespace

void scanOrnament(ScanContext& context, bool insideTuplet) {
  OrnamentReader(context, insideTuplet).read();
}

}  // namespace kwt
