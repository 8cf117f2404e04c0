#pragma once

#include <array>
#include <optional>

#include "input/error_display.h"
#include "input/reader.h"

namespace kwt {

/// Input macros: "MR1 … M" records text while it is read, "MS1 … M" saves it unread, "MP1" reads it again.
class Macros {
 public:
  Macros(Reader& reader, ErrorDisplay& display) : reader_(reader), display_(display) {}

  /// Carries out the command whose "M" has just been read.
  void scanCommand(bool inFirstVoice);

 private:
  static constexpr int kMacroCount = 20;

  int scanNumber();

  Reader& reader_;
  ErrorDisplay& display_;
  std::array<std::optional<Stretch>, kMacroCount> recorded_;
};

}  // namespace kwt
