#pragma once

#include <optional>

// Durations and times are counted in sixty-fourths.

namespace kwt {

inline constexpr int kSixteenth = 4;
inline constexpr int kEighth = 8;
inline constexpr int kQuarter = 16;
inline constexpr int kHalf = 32;
inline constexpr int kWhole = 64;
inline constexpr int kBreve = 128;

/// The duration that a note's digit or a meter's denominator stands for.
constexpr std::optional<int> durationOfCode(int code) {
  switch (code) {
    case 6:
      return 1;
    case 3:
      return 2;
    case 1:
    case 16:
      return kSixteenth;
    case 8:
      return kEighth;
    case 4:
      return kQuarter;
    case 2:
      return kHalf;
    case 0:
      return kWhole;
    case 9:
      return kBreve;
    default:
      return std::nullopt;
  }
}

/// A meter as the header and "m" give it. The meter that times the bars has a duration code as its
/// denominator; in a printed meter a numerator of 0 or less selects a special sign.
struct Meter {
  int numerator = 0;
  int denominator = 0;

  bool operator==(const Meter& other) const = default;
};

}  // namespace kwt
