#include "support/transcript.h"

#include <utility>

namespace kwt {

Transcript& Transcript::print(std::string_view line) {
  append(console_, line, '\n');
  consoleTextAdded();
  return *this;
}

Transcript& Transcript::log(std::string_view line) {
  append(log_, line, '\n');
  return *this;
}

Transcript& Transcript::add(const Transcript& other) {
  console_ += other.console_;
  log_ += other.log_;
  consoleTextAdded();
  return *this;
}

void Transcript::continueLine(std::string_view text) {
  console_ += text;
  log_ += text;
  consoleTextAdded();
}

Transcript Transcript::holding(std::string consoleText, std::string logText) {
  Transcript transcript;
  transcript.console_ = std::move(consoleText);
  transcript.log_ = std::move(logText);
  return transcript;
}

std::string Transcript::takeConsoleText() {
  return std::exchange(console_, {});
}

}  // namespace kwt
