#pragma once

#include <optional>
#include <vector>

#include "model/dynamic.h"

namespace kwt {

/// Remembers, for the whole pass, which hairpin each voice line has open, so that the second "D<" or "D>" of
/// a voice ends what the first began, also in a later block.
class Hairpins {
 public:
  /// Marks a hairpin as a start or an end. Opening one kind while the other is open stops the run.
  void pair(Dynamic& hairpin, int staff, int voiceLine);

  bool operator==(const Hairpins& other) const = default;

 private:
  struct Open {
    int staff = 0;
    int voiceLine = 0;
    DynamicKind kind = DynamicKind::crescendo;

    bool operator==(const Open& other) const = default;
  };

  std::vector<Open> open_;
};

}  // namespace kwt
