#include "support/number_format.h"

#include <array>
#include <charconv>
#include <cmath>

#include "support/numeric.h"
#include "support/text.h"

namespace kwt {
namespace {

std::string rightAligned(std::string text, int width) {
  if (countOf(text) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

/// The digits of the magnitude in units of the last decimal. The product is exact in a double.
std::string scaledDigits(float value, int decimals) {
  constexpr double kLargest = 1e18;
  double scaled = std::abs(static_cast<double>(value));
  for (int i = 0; i < decimals; ++i) scaled *= 10;
  const auto units = static_cast<long long>(scaled < kLargest ? scaled + 0.5 : kLargest);
  std::array<char, 20> digits{};
  return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), units).ptr};
}

}  // namespace

std::string padded(int value, int width) {
  return rightAligned(concat(value), width);
}

std::string fixed(float value, int width, int decimals) {
  std::string text = scaledDigits(value, decimals);
  const bool negative = value < 0 && text != "0";
  if (countOf(text) < decimals) text.insert(0, decimals - text.size(), '0');
  text.insert(text.size() - decimals, 1, '.');
  if (text.front() == '.' && countOf(text) + (negative ? 1 : 0) < width) text.insert(0, 1, '0');
  if (negative) text.insert(0, 1, '-');
  return rightAligned(std::move(text), width);
}

std::string general(float value) {
  constexpr int kDecimals = 7;
  return fixed(value, kDecimals + 3, kDecimals);
}

}  // namespace kwt
