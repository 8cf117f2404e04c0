#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "support/number_format.h"
#include "support/text.h"

namespace kwt {

/// A line in free format: one blank, then the items. Numbers stand in wide fields, set off by a blank; two
/// texts in a row are joined as they are.
template <class... Items>
std::string freeFormat(const Items&... items) {
  constexpr int kIntegerWidth = 11;
  std::string line;
  bool afterText = false;
  [[maybe_unused]] const auto add = [&]<class Item>(const Item& item) {
    constexpr bool kIsText = !std::is_same_v<Item, int> && !std::is_same_v<Item, float>;
    if (!(kIsText && afterText)) line += ' ';
    if constexpr (kIsText) {
      line += item;
    } else if constexpr (std::is_same_v<Item, int>) {
      line += padded(item, kIntegerWidth);
    } else {
      line += general(item);
    }
    afterText = kIsText;
  };
  (add(items), ...);
  return line;
}

/// Lines for the console and for the run log. Calls can be chained.
class Transcript {
 public:
  Transcript() = default;
  Transcript(const Transcript&) = default;
  Transcript(Transcript&&) = default;
  Transcript& operator=(const Transcript&) = default;
  Transcript& operator=(Transcript&&) = default;
  virtual ~Transcript() = default;

  /// A plain console line; without a text, an empty one.
  Transcript& print(std::string_view line = {});

  /// A plain log line.
  Transcript& log(std::string_view line = {});

  /// The same plain line on the console and in the log.
  Transcript& printAndLog(std::string_view line = {}) { return print(line).log(line); }

  /// A console line in free format.
  template <class... Items>
  Transcript& say(const Items&... items) {
    return print(freeFormat(items...));
  }

  /// A message for both: after one blank on the console, plain in the log.
  Transcript& report(std::string_view message) { return say(message).log(message); }

  Transcript& add(const Transcript& other);

  const std::string& logText() const { return log_; }

 protected:
  /// Text for both that leaves the line open.
  void continueLine(std::string_view text);

  /// The console text that has not been sent yet, and its removal once it has.
  std::string_view unsentConsoleText() const { return console_; }
  void clearConsoleText() { console_.clear(); }

  /// A transcript that holds these texts.
  static Transcript holding(std::string consoleText, std::string logText);

  /// Told of each piece of text as it is added: a line, or a progress item, for the console, the log or
  /// both.
  virtual void textAdded(std::string_view /*consoleText*/, std::string_view /*logText*/) {}

 private:
  std::string console_;
  std::string log_;
};

}  // namespace kwt
