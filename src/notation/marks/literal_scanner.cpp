/*
 * Turns raw TeX strings and quoted lyrics from the input into literal symbols. A literal is read
 * character by character until a backslash and a blank close it. For a lyric the closing quote is
 * found first, and the text is then cut out of the line and wrapped in a macro. Lyrics and
 * literals with one backslash are also noted in the scan state for the next note.
 */
#include "notation/marks/mark_scanners.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kMostBackslashes = 3;
constexpr int kLongestLiteral = 128;
constexpr int kLastLyricColumn = 120;
constexpr int kLongestLyricLine = 116;

LiteralPlace placeOf(int backslashes) {
  switch (backslashes) {
    case 1:
      return LiteralPlace::beforeNextNote;
    case 2:
      return LiteralPlace::preamble;
    default:
      return LiteralPlace::body;
  }
}

/// The closing quote of a lyric that begins at the current column: the next one that no backslash escapes.
int closingQuote(const Reader& reader) {
  // At the first column tested, the character before it is the opening quote, so an empty lyric
  // closes at once.
  for (int column = reader.column() + 1;; ++column) {
    if (column > kLastLyricColumn) reader.failAt(column, "kwtlyr string cannot extend past position 120!");
    if (reader.at(column) == '"' && reader.at(column - 1) != '\\') return column;
  }
}

/// "~" links two syllables, unless a backslash escapes it.
std::string linkedSyllables(std::string_view text, int lineLength) {
  std::string linked;
  for (int i = 0; i < countOf(text); ++i) {
    if (text[i] == '~' && (i == 0 || text[i - 1] != '\\')) {
      // One character becomes four, so the line grows by 3: from 116 it may reach 119, but at 117
      // it is refused. The length is that of the whole input line, not of the lyric.
      if (lineLength > kLongestLyricLine) throw FatalError("Sorry, lyric string is too long, stopping");
      linked += "\\lk ";
      lineLength += 3;
    } else {
      linked += text[i];
    }
  }
  return linked;
}

/// "@a+2" after a lyric: above or below, and by how much.
std::string readPlacement(Reader& reader) {
  reader.next();
  const char side = reader.next();
  if (!isOneOf(side, "ab")) reader.fail(R"(There must be "a" or "b" here!)");
  const char sign = reader.next();
  if (!isOneOf(sign, "+-")) reader.fail(R"(There must be "+" or "-" here!)");
  const char digit = reader.next();
  if (!isDigit(digit)) reader.fail("There must be an integer here!");
  return {side, sign, digit};
}

}  // namespace

void scanLiteral(ScanContext& context) {
  Reader& reader = context.reader;
  int backslashes = 1;
  while (reader.peek() == '\\') {
    reader.next();
    if (++backslashes > kMostBackslashes) reader.fail("Literal TeX string cannot start with 4 backslashes!");
  }
  LiteralSymbol literal{.text = "\\", .place = placeOf(backslashes)};
  // The leading backslashes count toward the 128, although the text keeps just one of them.
  int count = backslashes;
  while (true) {
    if (count > kLongestLiteral) reader.fail("TeX string must have <129 char, end with backslash!");
    const char c = reader.next();
    if (c != '\\') {
      literal.text += c;
      ++count;
      continue;
    }
    // A backslash ends the string only before a blank. With another character both are kept, so
    // the second of two backslashes cannot begin the ending.
    const char after = reader.next();
    if (after == ' ') break;
    literal.text += c;
    literal.text += after;
    count += 2;
  }
  if (literal.place == LiteralPlace::beforeNextNote)
    context.state.markForNextNote = context.symbols.position();
  context.symbols.add(std::move(literal));
}

void scanLyric(ScanContext& context) {
  Reader& reader = context.reader;
  const int closing = closingQuote(reader);
  const int opening = reader.column();
  // Columns count from 1 and substr from 0, so a quote in column 5 closed in column 9 gives
  // substr(5, 3), which is columns 6 to 8.
  const std::string_view text = reader.line().substr(opening, closing - opening - 1);
  const int lineLength = countOf(withoutTrailingBlanks(reader.line()));
  LiteralSymbol lyric{.text = "\\kwtlyr{" + linkedSyllables(text, lineLength) + "}", .isLyric = true};
  reader.moveTo(closing);
  if (reader.peek() == '@') {
    lyric.text += "\\at{" + readPlacement(reader) + "}";
  } else if (reader.peek() != ' ') {
    reader.next();
    reader.fail(R"(kwtlyr string must end with " followed by blank!)");
  }
  context.state.markForNextNote = context.symbols.position();
  context.symbols.add(std::move(lyric));
}

}  // namespace kwt
