#pragma once

#include <optional>
#include <string_view>

#include "input/line_store.h"
#include "support/errors.h"

namespace kwt {

/// No number of the notation comes near this; it keeps sums and products of counts inside `int`.
constexpr int kLargestNumber = 1'000'000;

/// A run of input text, from one place in the line store to another. Both ends belong to it.
struct Stretch {
  int firstLine = 0;
  int firstColumn = 0;
  int lastLine = 0;
  int lastColumn = 0;
};

/// Hands out the input character by character. Every line reads as its text followed by blanks up to column
/// 128, and by at least one. Columns count from 1.
class Reader {
 public:
  explicit Reader(const LineStore& lines) : lines_(lines) {}

  /// The next character, from the next line when this one is used up. The input must not end here.
  char next() {
    if (column_ >= lastColumn_) startLineInsideSymbol();
    return at(++column_);
  }

  /// Moves to the next character that is not a blank, on whatever line. Nothing at the end of the input.
  std::optional<char> nextNonBlank();

  /// Moves on to the next line and returns it, used up. Nothing at the end of the input.
  std::optional<std::string_view> takeLine();

  /// The character handed out last.
  char current() const { return at(column_); }

  /// A character of this line, counted from the current one; the reader does not move.
  char peek(int ahead = 1) const { return at(column_ + ahead); }

  /// Takes the next character if it is `expected`.
  bool accept(char expected) {
    if (peek() != expected) return false;
    ++column_;
    return true;
  }

  /// Reads the digits and points that begin at the current character, and stops on the character after them.
  /// Of ".5." the last point is left: it is then the current character.
  float number();

  /// The next number of the header, on whatever line; it may be negative.
  float headerNumber();

  std::string_view line() const { return text_; }
  int column() const { return column_; }
  char at(int column) const {
    return column >= 1 && column <= static_cast<int>(text_.size()) ? text_[column - 1] : ' ';
  }

  /// Makes the current character the next one again.
  void back() { --column_; }
  void moveTo(int column) { column_ = column; }
  void skipRestOfLine() { column_ = lastColumn_; }

  /// Sets the bar number that positions and errors carry from now on.
  void setBarNumber(int number) { barNumber_ = number; }

  SourcePosition position() const { return positionAt(column_); }
  SourcePosition positionAt(int column) const;

  /// An input error at the current column.
  [[noreturn]] void fail(std::string_view message) const { failAt(column_, message); }

  /// An input error at the column before: the last character of a number just read.
  [[noreturn]] void failBefore(std::string_view message) const { failAt(column_ - 1, message); }

  [[noreturn]] void failAt(int column, std::string_view message) const;

  /// The index in the store of the line being read, and of the first line not yet fetched.
  int lineIndex() const { return lineIndex_; }
  int nextLineIndex() const { return nextLine_; }

  /// Notes the text from the current column on in `stretch`, which is complete once a line with the closing
  /// "M" has been fetched. With `skip` the text is passed over, not read.
  void record(std::optional<Stretch>& stretch, bool skip);

  /// Reads the stretch next, and then goes on from the current place.
  void play(const Stretch& stretch);

  bool isPlaying() const { return playback_.has_value(); }

 private:
  struct Recording {
    Stretch stretch;
    std::optional<Stretch>* destination = nullptr;
  };

  struct Playback {
    Stretch stretch;
    int nextLine = 0;
    int callerLine = 0;
    int callerColumn = 0;
  };

  bool startLine();
  void startLineInsideSymbol();
  bool fetchLine();
  void fetchPlayedLine();
  void showLine(int index, int skipped, int length);
  void lookForEndOfRecording();
  float valueOf(int firstColumn, int lastColumn) const;

  const LineStore& lines_;
  int nextLine_ = 0;
  int lineIndex_ = 0;
  std::string_view text_;
  int skipped_ = 0;
  int column_ = 0;
  int lastColumn_ = 0;
  int barNumber_ = 0;
  std::optional<Recording> recording_;
  std::optional<Playback> playback_;
};

}  // namespace kwt
