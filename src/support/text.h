#pragma once

#include <string>
#include <string_view>

namespace kwt {

inline void appendPart(std::string& text, std::string_view part) {
  text += part;
}

inline void appendPart(std::string& text, char part) {
  text += part;
}

void appendPart(std::string& text, int part);

/// A real has no one form: choose it with `fixed`.
void appendPart(std::string& text, float part) = delete;

/// Appends texts, characters and integers.
template <class... Parts>
void append(std::string& text, const Parts&... parts) {
  (appendPart(text, parts), ...);
}

template <class... Parts>
std::string concat(const Parts&... parts) {
  std::string text;
  append(text, parts...);
  return text;
}

constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

constexpr int digitValue(char c) {
  return c - '0';
}

constexpr bool isOneOf(char c, std::string_view characters) {
  return characters.find(c) != std::string_view::npos;
}

constexpr std::string_view withoutTrailingBlanks(std::string_view text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// The text followed by blanks up to `width`.
std::string blankFilled(std::string_view text, int width);

}  // namespace kwt
