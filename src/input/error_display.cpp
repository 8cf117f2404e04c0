/*
 * Turns a stored position into the report the user sees: line number and bar, then the text
 * between two markers. Warnings pass through the same method as errors, so both set the number
 * that lineNumberFile writes out. The text comes from the position's own line but the number from
 * its numbered line; the two differ while a macro plays.
 */
#include "input/error_display.h"

namespace kwt {
namespace {

constexpr int kShownWidth = 78;
constexpr std::string_view kCutMark = "... ";

/// The part of a line that fits the screen, and where the faulty column falls in it.
struct Excerpt {
  std::string text;
  int column = 0;
};

Excerpt excerptOf(std::string_view line, int column) {
  const std::string filled = blankFilled(line, kLineWidth);
  if (column <= kShownWidth) return {filled.substr(0, kShownWidth), column};
  constexpr int kMovedBy = kLineWidth - kShownWidth;
  // Column 100 becomes 50: the line moves left by 128 - 78 = 50, and the mark hides its columns 51
  // to 54.
  return {concat(kCutMark, filled.substr(kMovedBy + kCutMark.size())), column - kMovedBy};
}

}  // namespace

void ErrorDisplay::show(const SourcePosition& position, std::string_view message) {
  const SourceLine& numbered = lines_[position.numberedLine];
  const bool isIncluded = numbered.file != 0;
  lastLineNumber_ = numbered.number;

  console_.print();
  if (isIncluded) console_.report("ERROR in include file named above, description given below");
  console_.printAndLog();
  console_.printAndLog(concat(" ERROR in line ", numbered.number, ", bar ", isIncluded ? 0 : position.bar,
                              ' ', message.substr(0, message.find('!'))));

  const std::string_view line = lines_[position.line].text.substr(position.skipped, position.length);
  const Excerpt excerpt = excerptOf(line, position.column);
  // As long as the column itself, because the excerpt is printed after one blank.
  const std::string indent(excerpt.column, ' ');
  console_.printAndLog(indent + 'v').printAndLog(' ' + excerpt.text).printAndLog(indent + '^');
}

void ErrorDisplay::warn(const SourcePosition& position, std::string_view message) {
  console_.print().print().say("*********WARNING*********");
  show(position, message);
}

OutputFile ErrorDisplay::lineNumberFile() const {
  return {"kwtaerr.dat", padded(lastLineNumber_, 6) + '\n'};
}

}  // namespace kwt
