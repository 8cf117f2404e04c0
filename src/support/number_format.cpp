#include "support/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "support/numeric.h"

namespace kwt {
namespace {

/// Room for the digits of any long long, and its sign.
using Digits = std::array<char, 20>;

/// The digits of `value` in `digits`.
template <class Integer>
std::string_view digitsOf(Integer value, Digits& digits) {
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

/// The digits of the magnitude in units of the last decimal. The product is exact in a double.
std::string_view scaledDigits(float value, int decimals, Digits& digits) {
  constexpr double kLargest = 1e18;
  double scaled = std::abs(static_cast<double>(value));
  for (int i = 0; i < decimals; ++i) scaled *= 10;
  return digitsOf(static_cast<long long>(scaled < kLargest ? scaled + 0.5 : kLargest), digits);
}

/// Blanks that fill a field of `width` in front of `length` characters.
std::size_t blanksBefore(int length, int width) {
  return static_cast<std::size_t>(std::max(width - length, 0));
}

}  // namespace

std::string padded(int value, int width) {
  Digits digits{};
  const std::string_view number = digitsOf(value, digits);
  std::string text(blanksBefore(countOf(number), width), ' ');
  text += number;
  return text;
}

std::string fixed(float value, int width, int decimals) {
  Digits digits{};
  const std::string_view units = scaledDigits(value, decimals, digits);
  const bool negative = value < 0 && units != "0";
  const int count = countOf(units);
  const int wholeDigits = std::max(count - decimals, 0);
  int length = (negative ? 1 : 0) + wholeDigits + 1 + decimals;
  // The zero before the point is written only where the field has room for it.
  const bool zeroBeforePoint = wholeDigits == 0 && length < width;
  if (zeroBeforePoint) ++length;
  std::string text(blanksBefore(length, width), ' ');
  if (negative) text += '-';
  if (zeroBeforePoint) text += '0';
  text += units.substr(0, wholeDigits);
  text += '.';
  text.append(static_cast<std::size_t>(decimals - (count - wholeDigits)), '0');
  text += units.substr(wholeDigits);
  return text;
}

std::string general(float value) {
  constexpr int kDecimals = 7;
  return fixed(value, kDecimals + 3, kDecimals);
}

}  // namespace kwt
