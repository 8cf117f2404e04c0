#pragma once

#include <algorithm>
#include <bit>
#include <cmath>

namespace kwt {

/// Two times or durations, in sixty-fourths, are the same when they differ by less than this.
inline constexpr float kTolerance = 0.001F;

inline bool nearlyEqual(float a, float b) {
  return std::abs(a - b) < kTolerance;
}

/// Cuts toward zero. The result is held far inside `int`, so that sums of a few such values cannot overflow.
inline int truncated(double value) {
  constexpr double kLimit = 1e8;
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

inline int truncated(float value) {
  return truncated(static_cast<double>(value));
}

/// The nearest integer, halves away from zero.
inline int nearest(float value) {
  return truncated(static_cast<double>(value) + (value < 0 ? -0.5 : 0.5));
}

/// The base-2 logarithm of a positive number, rounded down.
constexpr int floorLog2(int value) {
  return static_cast<int>(std::bit_width(static_cast<unsigned>(value))) - 1;
}

/// A power of two has one bit set, which clearing its lowest set bit removes. std::has_single_bit would count
/// the bits, which is a library call on processors without an instruction for it, and this runs for every
/// note.
constexpr bool isPowerOfTwo(int value) {
  return value > 0 && (value & (value - 1)) == 0;
}

/// Division that rounds down, also below zero. The divisor is positive.
constexpr int floorDivide(int value, int divisor) {
  return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/// The remainder of `floorDivide`: never negative.
constexpr int floorModulo(int value, int divisor) {
  return value - floorDivide(value, divisor) * divisor;
}

/// The size of a container as the `int` that all indices here are.
template <class Container>
constexpr int countOf(const Container& container) {
  return static_cast<int>(container.size());
}

}  // namespace kwt
