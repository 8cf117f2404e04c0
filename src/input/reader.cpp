/*
 * Walks through the stored lines one column at a time, with one line on show in text_. When that
 * line is used up, startLine decides what follows: the next line of a playing macro, the line that
 * played it, or the next line of the store. Playing leaves nextLine_ alone, so normal reading goes
 * on where it stopped. A recording only notes places in the store, and each newly fetched line is
 * searched for its closing "M".
 */
#include "input/reader.h"

#include <algorithm>
#include <charconv>

#include "support/numeric.h"

namespace kwt {
namespace {

/// The index of the first "M" outside inline TeX, which runs from a backslash to a backslash and a blank.
std::optional<int> findClosingM(std::string_view text) {
  bool insideTex = false;
  bool seenTex = false;
  for (int i = 0; i < countOf(text); ++i) {
    if (text[i] == 'M' && !insideTex) return i;
    if (text[i] != '\\') continue;
    if (insideTex) {
      insideTex = i + 1 < countOf(text) && text[i + 1] != ' ';
    } else {
      insideTex = !seenTex || text[i - 1] == ' ';
      seenTex = true;
    }
  }
  return std::nullopt;
}

[[noreturn]] void refuseAsNumber(char found) {
  throw FatalError(concat("Found \"", found, "\" instead of number"));
}

}  // namespace

std::optional<char> Reader::nextNonBlank() {
  do {
    while (column_ < countOf(text_)) {
      if (text_[column_++] != ' ') return current();
    }
  } while (startLine());
  return std::nullopt;
}

std::optional<std::string_view> Reader::takeLine() {
  // A macro that is read out is dropped here without going back to its caller's line, so the rest
  // of that line is passed over.
  if (playback_ && playback_->nextLine > playback_->stretch.lastLine) playback_.reset();
  if (!fetchLine()) return std::nullopt;
  skipRestOfLine();
  return text_;
}

float Reader::number() {
  const int first = column_;
  while (isDigit(peek()) || peek() == '.') ++column_;
  // For ".5." the run ends at column 3 and steps back to 2; the value is 0.5 and the last point
  // becomes current.
  if (column_ > first && at(first) == '.' && current() == '.') --column_;
  const float value = valueOf(first, column_);
  ++column_;
  return value;
}

float Reader::headerNumber() {
  constexpr std::string_view kNumberCharacters = "0123456789.-";
  const std::optional<char> start = nextNonBlank();
  if (!start) throw FatalError(Transcript().report("Input ends inside the setup data"));
  if (!isOneOf(*start, kNumberCharacters)) refuseAsNumber(*start);

  const int first = column_;
  while (isOneOf(next(), kNumberCharacters)) {
  }
  return valueOf(first, column_ - 1);
}

float Reader::valueOf(int firstColumn, int lastColumn) const {
  // The columns may lie in the blanks after the text, where there are no characters to parse.
  if (lastColumn > countOf(text_)) failAt(firstColumn, "Expected a number here!");
  const char* begin = text_.data() + firstColumn - 1;
  const char* end = text_.data() + lastColumn;
  float value = 0;
  const auto [stop, error] =
      std::from_chars(begin + (*begin == '+' ? 1 : 0), end, value, std::chars_format::fixed);
  // Stopping early means a stray character, such as the second point of "1.2.3".
  if (error == std::errc::invalid_argument || stop != end) failAt(firstColumn, "This is not a valid number!");
  if (error != std::errc() || std::abs(value) >= static_cast<float>(kLargestNumber))
    failAt(firstColumn, "This number is too large!");
  return value;
}

SourcePosition Reader::positionAt(int column) const {
  return {.line = static_cast<std::uint16_t>(lineIndex_),
          .numberedLine = static_cast<std::uint16_t>(playback_ ? playback_->callerLine : lineIndex_),
          .skipped = static_cast<std::uint8_t>(skipped_),
          .length = static_cast<std::uint8_t>(text_.size()),
          .column = static_cast<std::uint8_t>(std::clamp(column, 1, kLineWidth)),
          .bar = barNumber_};
}

void Reader::failAt(int column, std::string_view message) const {
  throw InputError(positionAt(column), message);
}

void Reader::record(std::optional<Stretch>& stretch, bool skip) {
  const SourcePosition start = position();
  // Emptied first, so an old recording cannot be played while the new one is incomplete.
  stretch.reset();
  recording_ = Recording{{.firstLine = lineIndex_, .firstColumn = column_}, &stretch};
  lookForEndOfRecording();
  if (!skip) return;

  while (recording_) {
    if (!startLine()) throw InputError(start, R"("MS" without its closing "M"!)");
  }
  column_ = stretch->lastColumn + 1;
}

void Reader::lookForEndOfRecording() {
  // The current column may lie past the text, where substr would throw.
  const std::optional<int> offset = findClosingM(text_.substr(std::min(column_, countOf(text_))));
  if (!offset) return;
  // In "MR1 c4 d4 M" the reader is at column 4 and the "M" at offset 6 of the rest, so its column
  // is 4 + 6 + 1 = 11.
  const int column = column_ + *offset + 1;
  if (at(column + 1) != ' ') failAt(column + 1, "Improper macro termination!");
  recording_->stretch.lastLine = lineIndex_;
  recording_->stretch.lastColumn = column;
  *recording_->destination = recording_->stretch;
  recording_.reset();
}

void Reader::play(const Stretch& stretch) {
  playback_ = Playback{stretch, stretch.firstLine, lineIndex_, column_};
  fetchPlayedLine();
}

/// Moves on when the line is used up: to the next one, or back to the line that played a macro.
bool Reader::startLine() {
  if (playback_ && playback_->nextLine > playback_->stretch.lastLine) {
    showLine(playback_->callerLine, 0, kLineWidth);
    // One column back, so that next() hands out the character after the macro number again. This
    // has to follow showLine, which sets the column to 0.
    column_ = playback_->callerColumn - 1;
    playback_.reset();
    return true;
  }
  if (!fetchLine()) return false;
  if (recording_ && !playback_) lookForEndOfRecording();
  return true;
}

void Reader::startLineInsideSymbol() {
  if (!startLine()) failAt(countOf(text_) + 1, "Input ends inside this symbol!");
}

bool Reader::fetchLine() {
  if (playback_) {
    fetchPlayedLine();
  } else if (nextLine_ < lines_.size()) {
    showLine(nextLine_++, 0, kLineWidth);
  } else {
    return false;
  }
  return true;
}

void Reader::fetchPlayedLine() {
  const Stretch& stretch = playback_->stretch;
  const int index = playback_->nextLine++;
  const int skipped = index == stretch.firstLine ? stretch.firstColumn - 1 : 0;
  // A stretch from column 4 to 11 of one line skips 3 characters and shows 11 - 3 = 8, the closing
  // "M" included.
  showLine(index, skipped, (index == stretch.lastLine ? stretch.lastColumn : kLineWidth) - skipped);
}

void Reader::showLine(int index, int skipped, int length) {
  lineIndex_ = index;
  skipped_ = std::min(skipped, countOf(lines_[index].text));
  text_ = lines_[index].text.substr(skipped_, length);
  column_ = 0;
  // At least one blank follows the text, so a number or word cannot run on into the next line.
  lastColumn_ = std::max(kLineWidth, countOf(text_) + 1);
}

}  // namespace kwt
