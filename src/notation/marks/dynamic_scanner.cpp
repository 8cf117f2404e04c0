/*
 * Scans a dynamic: a quoted text, a hairpin or a mark from kDynamicMarks, followed by an optional
 * vertical and then an optional horizontal offset. readText and readMark both leave the reader on
 * the last character of their part, so that readOffsets finds a sign or a blank next. scanDynamic
 * also keeps track of open hairpins by staff and voice in context.state.
 */
#include <algorithm>

#include "notation/marks/mark_scanners.h"
#include "support/numeric.h"

namespace kwt {
namespace {

constexpr int kMostRaise = 63;
constexpr int kMostShiftTenths = 255;
constexpr int kLongestMark = 4;

/// The text of D"…", up to a double quote that no backslash escapes.
void readText(Reader& reader, Dynamic& dynamic) {
  const int opening = reader.column() + 1;
  int closing = opening + 1;
  while (closing <= kLineWidth && !(reader.at(closing) == '"' && reader.at(closing - 1) != '\\')) ++closing;
  if (closing > kLineWidth) reader.failAt(opening, "Dynamic text must be terminated with double quote!");
  dynamic.kind = DynamicKind::text;
  // Columns count from 1 and string indexes from 0, so the column of the opening quote is the
  // index of the first text character. With quotes in columns 6 and 12 this takes 5 characters
  // from index 6.
  dynamic.text = std::string(reader.line().substr(opening, closing - opening - 1));
  reader.moveTo(closing);
  if (!isOneOf(reader.peek(), "- +")) {
    reader.next();
    reader.fail(R"(Expected "-", "+", or blank here!)");
  }
}

void readMark(Reader& reader, Dynamic& dynamic) {
  const int first = reader.column() + 1;
  // The first character is taken without a test, so the search for the end begins at the second.
  // For "Dmf " with "D" in column 1, first is 2, end is 4 and the length is 2.
  int end = first + 1;
  while (end <= kLineWidth && !isOneOf(reader.at(end), "- +")) ++end;
  const int length = end - first;
  if (length < 1 || length > kLongestMark) reader.failAt(end - 1, "Wrong length for dynamic mark!");
  const std::string mark(reader.line().substr(first - 1, length));
  if (mark == "<" || mark == ">") {
    dynamic.kind = mark == "<" ? DynamicKind::crescendo : DynamicKind::decrescendo;
  } else {
    const auto* found = std::find(kDynamicMarks.begin(), kDynamicMarks.end(), mark);
    if (found == kDynamicMarks.end()) reader.failAt(first, "Illegal dynamic mark!");
    // A mark is stored as its index in kDynamicMarks, so the order of that table matters.
    dynamic.mark = static_cast<int>(found - kDynamicMarks.begin());
  }
  reader.moveTo(end - 1);
}

void readOffsets(Reader& reader, DynamicSymbol& symbol) {
  // Both readers before this have made sure that a blank, "+" or "-" comes here.
  const char sign = reader.next();
  if (sign == ' ') return;
  if (!isDigit(reader.peek())) {
    reader.next();
    reader.fail("Expected integer here for vertical offset!");
  }
  reader.next();
  const int raise = nearest(reader.number());
  // The number is read without its sign, so one upper limit covers both directions.
  if (raise > kMostRaise) reader.failBefore("Vertical offset for dynamic mark must be (-63,63)!");
  symbol.dynamic.raise = sign == '-' ? -raise : raise;
  // Set even for "+0", which tells a written zero from no offset at all.
  symbol.raiseGiven = true;
  const char second = reader.current();
  if (!isOneOf(second, "+- ")) reader.fail(R"(Expected "+", "-", or blank here!)");
  if (second == ' ') return;
  if (!isDigit(reader.peek()) && reader.peek() != '.') {
    reader.next();
    reader.fail("Expected number here for horizontal offset!");
  }
  reader.next();
  constexpr float kTenths = 10.0F;
  // Kept in whole tenths: "-1.5" becomes -15, and the limit of 255 stands for 25.5.
  const int tenths = nearest(kTenths * reader.number());
  if (tenths > kMostShiftTenths)
    reader.failBefore("Horizontal offset for dynamic mark must be (-25.5,25.5)!");
  symbol.dynamic.shift = second == '-' ? -tenths : tenths;
  symbol.shiftGiven = true;
  if (reader.current() != ' ') reader.fail("There should be a blank here!");
}

}  // namespace

void scanDynamic(ScanContext& context) {
  Reader& reader = context.reader;
  if (!context.timing.voiceHasNotes())
    reader.fail(R"("D" must not come before any notes have been entered!)");
  // Saved before the readers move on, so that an open hairpin is recorded with the place where it
  // began.
  const SourcePosition where = reader.position();
  DynamicSymbol symbol;
  if (reader.peek() == '"') {
    readText(reader, symbol.dynamic);
  } else {
    readMark(reader, symbol.dynamic);
  }
  readOffsets(reader, symbol);
  if (symbol.dynamic.isHairpin()) {
    // The next hairpin of the voice line ends this one.
    const std::pair<int, bool> line{context.timing.staff(), context.timing.inSecondVoice()};
    // Hairpins alternate between opening and closing. If erase removes an entry, this hairpin
    // closed the open one; if not, it is entered as open. Whether it is "<" or ">" makes no
    // difference.
    if (context.state.openHairpins.erase(line) == 0) context.state.openHairpins.emplace(line, where);
  }
  context.symbols.add(std::move(symbol));
}

}  // namespace kwt
