#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"
#include "input/source.h"

// The input folder on its own: a score's text with its readers, and what an input error carried.

namespace kwt {

/// What an input error says, and where.
struct Failure {
  std::string message;
  int line = 0;  // the index in the store of the line that was read
  int column = 0;

  bool operator==(const Failure&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Failure& failure) {
  return out << '"' << failure.message << "\" at line " << failure.line << ", column " << failure.column;
}

/// Runs `step`, and returns the input error it raises; nothing if it raises none.
template <class Step>
std::optional<Failure> failureOf(Step step) {
  try {
    step();
  } catch (const InputError& error) {
    return Failure{error.message, error.position.line, error.position.column};
  }
  return std::nullopt;
}

/// Runs `step`, and returns the console lines of the fatal error it raises; empty if it raises none.
template <class Step>
std::string fatalTextOf(Step step) {
  MemoryHost host;
  Console console(host);
  try {
    step();
  } catch (const FatalError& error) {
    console.add(error.lines);
  }
  console.flush();
  return host.console;
}

/// Inline TeX runs from a backslash to a backslash and a blank.
inline std::string readLiteral(Reader& reader) {
  std::string literal(1, reader.current());
  do {
    literal += reader.next();
  } while (reader.current() != '\\' || reader.peek() != ' ');
  return literal;
}

/// Each line of the store as "text : number in its file".
inline std::vector<std::string> numberedLines(const LineStore& lines) {
  std::vector<std::string> numbered;
  for (int i = 0; i < lines.size(); ++i) numbered.push_back(concat(lines[i].text, " : ", lines[i].number));
  return numbered;
}

/// A score's text in the store, with everything that reads it. Files for includes go in `host.files`.
struct InputFixture {
  explicit InputFixture(std::string text) : contents(std::move(text)) { host.files["song.kwt"] = contents; }

  Source& source() {
    if (!made) made.emplace("song.kwt", contents, host, console);
    return *made;
  }
  Reader& reader() { return source().reader; }

  /// Reads the music as the scanner would, as far as the input folder is concerned, and returns the
  /// characters read as music. A "z" is an input error.
  std::string readMusic(bool inFirstVoice = true) {
    Reader& reader = source().reader;
    std::string music;
    while (const std::optional<char> first = reader.nextNonBlank()) {
      if (*first == '%' && reader.column() == 1) {
        reader.skipRestOfLine();
      } else if (*first == '\\') {
        music += readLiteral(reader);
      } else if (*first == 'M') {
        source().macros.scanCommand(inFirstVoice);
      } else if (*first == 'A' && reader.accept('R')) {
        source().includes.insertNamed();
      } else if (*first == 'z') {
        reader.fail("No z here!");
      } else {
        music += *first;
      }
    }
    return music;
  }

  /// What has been said on the console so far.
  std::string shown() {
    console.flush();
    return host.console;
  }

  std::string contents;
  MemoryHost host;
  Console console{host};
  std::optional<Source> made;
};

}  // namespace kwt
