#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/numeric.h"
#include "tex/arguments.h"

namespace kwt {

/// TeX can keep 24 slurs and ties open at one time. A new one takes the highest free slot, and slot k is
/// written as number 23 - k, so the first slur of a piece is number 0.
class SlurSlots {
 public:
  static constexpr int kCount = 24;

  bool full() const { return taken_ == kAll; }
  bool anyTaken() const { return taken_ != 0; }
  bool isTaken(int slot) const { return ((taken_ >> slot) & 1U) != 0; }

  /// The slot that the next slur would take, if there is one.
  std::optional<int> highestFree() const {
    if (full()) return std::nullopt;
    return floorLog2(static_cast<int>(kAll & ~taken_));
  }

  void take(int slot) { taken_ |= 1U << slot; }
  void release(int slot) { taken_ &= ~(1U << slot); }

  bool operator==(const SlurSlots& other) const = default;

 private:
  static constexpr std::uint32_t kAll = (1U << kCount) - 1;
  std::uint32_t taken_ = 0;
};

/// The number of a slot as a macro argument: "0" to "9", then "{10}" to "{23}".
inline std::string slurNumber(int slot) {
  return argument(SlurSlots::kCount - 1 - slot);
}

}  // namespace kwt
