#pragma once

#include <optional>

namespace kwt {

/// Which of the two lines of figures a voice fills: the bottom staff's first voice the first line, and the
/// first other voice of the pass that has a figure the second.
class FigureLines {
 public:
  /// Stops the run for a third figured voice.
  int lineOf(int staff, int voiceLine);

  bool operator==(const FigureLines& other) const = default;

 private:
  struct VoiceKey {
    int staff = 0;
    int voiceLine = 0;

    bool operator==(const VoiceKey& other) const = default;
  };

  std::optional<VoiceKey> second_;
};

}  // namespace kwt
