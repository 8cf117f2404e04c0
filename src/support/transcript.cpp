/*
 * Gathers console and log text in two separate buffers and passes each addition on through
 * textAdded, which runs only after the buffers hold the new text.
 */
#include "support/transcript.h"

#include <cstddef>
#include <utility>

namespace kwt {

Transcript& Transcript::print(std::string_view line) {
  // Taken before appending, so that the hook gets this line with its newline and no earlier unsent
  // text.
  const std::size_t start = console_.size();
  append(console_, line, '\n');
  textAdded(std::string_view(console_).substr(start), {});
  return *this;
}

Transcript& Transcript::log(std::string_view line) {
  const std::size_t start = log_.size();
  append(log_, line, '\n');
  textAdded({}, std::string_view(log_).substr(start));
  return *this;
}

Transcript& Transcript::add(const Transcript& other) {
  if (other.console_.empty() && other.log_.empty()) return *this;
  console_ += other.console_;
  log_ += other.log_;
  textAdded(other.console_, other.log_);
  return *this;
}

void Transcript::continueLine(std::string_view text) {
  console_ += text;
  log_ += text;
  textAdded(text, text);
}

// Sets both buffers directly, so textAdded is not called for these texts.
Transcript Transcript::holding(std::string consoleText, std::string logText) {
  Transcript transcript;
  transcript.console_ = std::move(consoleText);
  transcript.log_ = std::move(logText);
  return transcript;
}

}  // namespace kwt
