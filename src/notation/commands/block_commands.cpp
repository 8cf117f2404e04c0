#include "notation/commands/command_scanner.h"
#include "support/numeric.h"

// "C" changes the clef, "R" writes repeats and bar lines, "V" a volta, "B" switches the stem rule of bass
// staves and "W" sets the smallest space of a bar.

namespace kwt {
namespace {

constexpr int kLongestVoltaText = 20;

/// The two letters after "R", and a blank after a second letter.
BarSignCommand barSignOf(Reader& reader) {
  const char first = reader.next();
  const char second = reader.next();
  BarSignCommand sign;
  if (second == ' ') {
    switch (first) {
      case 'l':
        sign.leftRepeat = true;
        return sign;
      case 'r':
        sign.sign = EndSign::rightRepeat;
        return sign;
      case 'd':
        sign.sign = EndSign::doubleBar;
        return sign;
      case 'D':
        sign.sign = EndSign::finalBar;
        return sign;
      case 'b':
        sign.sign = EndSign::singleBar;
        return sign;
      case 'z':
        sign.sign = EndSign::invisibleBar;
        return sign;
      default:
        break;
    }
  } else if ((first == 'l' && second == 'r') || (first == 'd' && second == 'l')) {
    sign.leftRepeat = true;
    sign.sign = first == 'l' ? EndSign::rightRepeat : EndSign::doubleBar;
    if (reader.next() != ' ') reader.fail(R"(Must have blank after "R**" (repeat/double bar)!)");
    return sign;
  }
  reader.fail(R"(Illegal character after "R*" (repeat/double bar)!)");
}

void warnAboutSecondVolta(ScanContext& context) {
  Console& console = context.console;
  console.printAndLog().printAndLog("*******WARNING********");
  context.display.show(context.reader.position(), "There is more than one volta in this input block.!");
  console.printAndLog("This may work in a score, but WILL NOT work in parts.");
  console.printAndLog("Safest to have only 1 volta per block, at the start of the block");
}

}  // namespace

void scanClefChange(ScanContext& context) {
  const std::optional<Clef> clef = clefOf(context.reader.next());
  if (!clef) context.reader.fail("Must have t,s,m,a,n,r,b,f or 0-8 after C!");
  // A clef change that no note of the block follows is shown at the next block.
  context.symbols.add(ClefCommand{*clef});
}

void scanBarSign(ScanContext& context) {
  Reader& reader = context.reader;
  if (context.timing.voiceNumber() != 1) reader.fail("Repeats can only go in voice 1!");
  const BarSignCommand sign = barSignOf(reader);
  reader.back();
  // A left repeat that no note of the block follows opens the next block, so it is never lost.
  context.symbols.add(sign);
}

void scanVolta(ScanContext& context) {
  Reader& reader = context.reader;
  if (context.timing.staff() != 0) reader.fail("Voltas are only allowed in voice #1!");
  if (context.state.voltaGiven) warnAboutSecondVolta(context);
  context.state.voltaGiven = true;
  VoltaCommand volta;
  for (char c = reader.next(); c != ' '; c = reader.next()) {
    if (c == 'b' || c == 'x') {
      volta.ends = true;
      volta.closed = volta.closed || c == 'b';
    } else if (countOf(volta.text) < kLongestVoltaText) {
      volta.text += c;
    }
  }
  reader.back();
  context.state.markForNextNote = context.symbols.position();
  context.symbols.add(std::move(volta));
}

void scanMinimumSpace(ScanContext& context) {
  Reader& reader = context.reader;
  if (!isOneOf(reader.next(), ".0123456789")) reader.fail("Expected a number to start here!");
  context.timing.currentBar().minimumSpace = reader.number();
  reader.back();
}

}  // namespace kwt
