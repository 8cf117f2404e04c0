#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "support/transcript.h"

// The two ways in which a run fails. Both are caught in run/ and end it with status 1.

namespace kwt {

/// A place in the input. Every symbol and note keeps one, hence the narrow fields.
struct SourcePosition {
  std::uint16_t line = 0;          // index in the line store of the text being read
  std::uint16_t numberedLine = 0;  // the line whose number is shown: the "MP" line while a macro plays
  std::uint8_t skipped = 0;        // characters of the line that lie before a played macro
  std::uint8_t length = 0;         // characters of the line that are read, from there on
  std::uint8_t column = 0;         // from 1
  int bar = 0;                     // the bar number to show; 0 in the header

  bool operator==(const SourcePosition& other) const = default;
};

/// A mistake in the score, shown with the marked line.
struct InputError : std::exception {
  InputError(SourcePosition where, std::string_view text, Transcript hint = {})
      : position(where), message(text), afterwards(std::move(hint)) {}

  const char* what() const noexcept override { return message.c_str(); }

  SourcePosition position;
  std::string message;
  Transcript afterwards;  // further lines, shown below the marked line
};

/// Any other reason to stop, with the lines that tell it.
struct FatalError : std::exception {
  explicit FatalError(Transcript text) : lines(std::move(text)) {}

  /// The usual case: one console line in free format.
  explicit FatalError(std::string_view message) { lines.say(message); }

  const char* what() const noexcept override { return "fatal error"; }

  Transcript lines;
};

}  // namespace kwt
