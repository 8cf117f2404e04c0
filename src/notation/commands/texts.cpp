/*
 * Turns the commands for titles, headings, lower texts, page size and page numbers into symbols or
 * settings. Each scan function starts with the reader on the command letter, and scanTextOrSize
 * looks one character ahead to choose between a size and a text. Sizes go into the page settings,
 * while titles, texts and page numbers are added to context.symbols. Whatever is needed from the
 * command line has to be read and checked before takeTextLine, because that call moves on to the
 * next line.
 */
#include "input/reader.h"
#include "notation/commands/command_scanner.h"
#include "support/numeric.h"

// "T" gives a title line, "h" a heading or the text height, "l" a lower text, "w" the text width, "P" the
// page numbers. The texts of "T", "h" and "l" are the next input line.

namespace kwt {
namespace {

constexpr float kPointsPerInch = 72.0F;
constexpr float kMillimetresPerInch = 25.4F;
constexpr int kLongestPageHeader = 60;
constexpr int kLastQuoteColumn = 127;

/// The next input line, whole. The command line is not read further.
std::string takeTextLine(Reader& reader) {
  const std::optional<std::string_view> line = reader.takeLine();
  // At the end of the input the text is empty, and no failure is raised here.
  return line ? std::string(withoutTrailingBlanks(*line)) : std::string();
}

/// "Tt-4": a signed whole number, or nothing.
int readTitleRaise(Reader& reader) {
  const char sign = reader.peek();
  // Without a sign or digit the raise is 0 and nothing is consumed. The variable may also hold a
  // digit: "Tt4" gives 4, "Tt-4" gives -4.
  if (!isOneOf(sign, "+-0123456789")) return 0;
  if (sign == '+' || sign == '-') reader.next();
  if (!isDigit(reader.peek())) return 0;
  reader.next();
  const int raise = nearest(reader.number());
  return sign == '-' ? -raise : raise;
}

/// "w190m", "h10i", "w500": a size in points, millimetres or inches.
void readSize(ScanContext& context, char letter) {
  Reader& reader = context.reader;
  if (!context.timing.inFirstBlock()) reader.fail("Symbol must go at top of first input block!");
  reader.next();
  float points = reader.number();
  const char unit = reader.current();
  if (unit == 'i') {
    points *= kPointsPerInch;
  } else if (unit == 'm') {
    points = points / kMillimetresPerInch * kPointsPerInch;
  } else if (unit != ' ' && unit != 'p') {
    reader.fail(R"(Illegal unit; must be "p","i",or"m"!)");
  }
  // A blank unit means points and already ends the symbol, so the reader steps on only past a
  // written unit.
  if (unit != ' ' && reader.next() != ' ') reader.fail("This character should be a blank!");
  // Adding a half before cutting rounds to the nearest point: "w190m" gives 190 / 25.4 * 72 =
  // 538.58, then 539.08, stored as 539. This relies on the size not being negative, which holds
  // because it starts with a digit or a decimal point.
  const auto rounded = static_cast<float>(truncated(points + 0.5F));
  (letter == 'h' ? context.settings.page.height : context.settings.page.width) = rounded;
  reader.back();
}

/// "h+2": a heading raised by two steps.
int readHeadingRaise(Reader& reader, char sign) {
  if (sign == ' ') return 0;
  if (!isOneOf(reader.next(), "123456789")) reader.fail("There must be a digit here!");
  // The 0.1 keeps a whole number that was read slightly too small from being cut to the one below
  // it.
  const int raise = truncated(reader.number() + 0.1F);
  if (reader.current() != ' ') reader.fail("This character should be a blank!");
  return sign == '-' ? -raise : raise;
}

// Handles a letter followed by a sign or a blank. Only "h" may carry a sign, and "w" ends in a
// failure here because a width needs a number.
void readText(ScanContext& context, char letter) {
  Reader& reader = context.reader;
  // Kept now because the reader moves on, while the later messages point at the letter itself.
  const int column = reader.column();
  const char sign = reader.next();
  if (sign != ' ' && letter != 'h') reader.fail(R"("+" or "-" not permitted here!)");
  const int raise = letter == 'h' ? readHeadingRaise(reader, sign) : 0;
  if (letter == 'w') reader.fail(R"(Symbol "w" (width) must be followed by a digit!)");
  if (column != 1) reader.failAt(column, R"("h" or "l" must be first character in line!)");
  if (!context.timing.atBlockStart()) {
    reader.failAt(column, letter == 'h' ? R"(You entered "h" not at beginning of block)"
                                        : R"(You entered "l" not at beginning of block)");
  }
  if (letter == 'h') {
    context.symbols.add(HeadingCommand{.raise = raise, .text = takeTextLine(reader)});
  } else {
    context.symbols.add(LowerTextCommand{takeTextLine(reader)});
  }
}

/// After "c": a text in quotes, a text up to the next blank, or a blank for the header in force.
std::optional<std::string> readPageHeader(Reader& reader) {
  const char first = reader.next();
  if (first == ' ') {
    reader.back();
    return std::nullopt;
  }
  std::string text;
  if (first == '"') {
    int column = reader.column() + 1;
    // A quote after a backslash belongs to the text, and the backslash stays with it. The quote is
    // tested before the column, so a closing quote in column 127 is still accepted. Two quotes in
    // a row give an empty header, which is not the same as nullopt.
    while (!(reader.at(column) == '"' && reader.at(column - 1) != '\\')) {
      if (column >= kLastQuoteColumn) reader.fail("Missing close quote after page number command (P)!");
      text += reader.at(column++);
    }
    reader.moveTo(column);
  } else {
    for (char c = first; c != ' '; c = reader.next()) text += c;
    reader.back();
  }
  // A longer header is cut to 60 characters without a message.
  return text.substr(0, kLongestPageHeader);
}

}  // namespace

void scanTitle(ScanContext& context) {
  Reader& reader = context.reader;
  const char line = reader.next();
  if (!isOneOf(line, "itc")) reader.fail(R"(Must put "i", "t", or "c" after "T"!)");
  TitleCommand title;
  if (line == 'i') {
    title.line = TitleCommand::Line::instrument;
    context.settings.titleLines += kInstrumentLine;
  } else if (line == 't') {
    title.line = TitleCommand::Line::title;
    title.raise = readTitleRaise(reader);
    context.settings.titleLines += kTitleLine;
  } else {
    title.line = TitleCommand::Line::composer;
    context.settings.titleLines += kComposerLine;
  }
  title.text = takeTextLine(reader);
  context.symbols.add(std::move(title));
}

void scanTextOrSize(ScanContext& context) {
  Reader& reader = context.reader;
  const char letter = reader.current();
  if (!isOneOf(reader.peek(), "0123456789.+- ")) {
    reader.next();
    reader.fail(R"(Illegal character after "l", "w", or "h"!)");
  }
  if (letter == 'h') context.settings.hasHeading = true;
  if (isDigit(reader.peek()) || reader.peek() == '.') {
    readSize(context, letter);
  } else {
    readText(context, letter);
  }
}

void scanPageNumbers(ScanContext& context) {
  Reader& reader = context.reader;
  if (!context.timing.atBlockStart()) reader.fail("Only allowed at beginning of block!");
  PageNumbersCommand command;
  int page = 0;
  while (true) {
    const char c = reader.next();
    if (isDigit(c)) {
      // Tested before the digit is taken in, so the page stays below kLargestNumber.
      if (10 * page + digitValue(c) >= kLargestNumber) reader.fail("This number is too large!");
      page = 10 * page + digitValue(c);
    } else if (c == 'l') {
      // Odd pages count as right-hand and even ones as left-hand, so "P3l" sets the flag and "P4l"
      // does not. With no number yet the page is taken as odd. The test sees only the digits read
      // so far, so the number has to come before the letter.
      if (page == 0 || page % 2 == 1) command.otherSide = true;
    } else if (c == 'r') {
      if (page >= 1 && page % 2 == 0) command.otherSide = true;
    } else if (c == 'c') {
      command.showsHeader = true;
      command.newHeader = readPageHeader(reader);
      break;
    } else if (c == ' ') {
      reader.back();
      break;
    } else {
      reader.fail(R"(Only "l","r","c" or digit allowed after "P"!)");
    }
  }
  // "P" without a number, or with 0, starts at page 1.
  command.firstPage = std::max(page, 1);
  context.symbols.add(std::move(command));
}

}  // namespace kwt
