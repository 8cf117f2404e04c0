#include "layout/written_form.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "support/numeric.h"

namespace kwt {
namespace {

/// A magnitude as 0.d1d2d3... times ten to the `exponent`, with every digit of its binary value.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal exactDecimal(float magnitude) {
  // A float's exact expansion never has more significant digits than this.
  constexpr int kExactDigits = 120;
  std::array<char, kExactDigits + 16> text{};
  char* end = std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(magnitude),
                            std::chars_format::scientific, kExactDigits)
                  .ptr;
  const std::string written(text.data(), end);  // "d.ddd...e+XX"
  const std::size_t e = written.find('e');
  Decimal decimal{written.substr(0, 1) + written.substr(2, e - 2), 1};
  decimal.exponent += std::stoi(written.substr(e + 1));
  return decimal;
}

/// Keeps the first `kept` digits, rounding the rest away; `kept` may be 0 or less.
float roundedDecimal(Decimal decimal, int kept) {
  if (kept < 0) return 0;
  if (kept < countOf(decimal.digits)) {
    const bool up = decimal.digits[kept] >= '5';
    decimal.digits.resize(kept);
    int i = kept - 1;
    for (; up && i >= 0 && decimal.digits[i] == '9'; --i) decimal.digits[i] = '0';
    if (up && i >= 0) ++decimal.digits[i];
    if (up && i < 0) {
      decimal.digits.insert(0, 1, '1');
      ++decimal.exponent;
    }
  }
  const std::string text = "0." + decimal.digits + "0e" + std::to_string(decimal.exponent);
  float value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

float rounded(float value, int digitsFromPoint, bool significant) {
  if (!std::isfinite(value) || value == 0) return value;
  const Decimal decimal = exactDecimal(std::abs(value));
  const float magnitude =
      roundedDecimal(decimal, significant ? digitsFromPoint : decimal.exponent + digitsFromPoint);
  return value < 0 ? -magnitude : magnitude;
}

constexpr int kConstantDecimals = 5;
constexpr int kScaleDigits = 6;
constexpr int kSystemDigits = 4;

}  // namespace

float roundedToDecimals(float value, int decimals) {
  return rounded(value, decimals, false);
}

float roundedToDigits(float value, int digits) {
  return rounded(value, digits, true);
}

void roundAsWritten(Layout& layout) {
  layout.barSkip = roundedToDecimals(layout.barSkip, kConstantDecimals);
  layout.headWidth = roundedToDecimals(layout.headWidth, kConstantDecimals);
  for (SystemLayout& system : layout.systems) {
    system.pointsPerSkip = roundedToDigits(system.pointsPerSkip, kScaleDigits);
    for (float* value :
         {&system.noteSkips, &system.fixedWidth, &system.indent, &system.exponent, &system.exponentScale}) {
      *value = roundedToDigits(*value, kSystemDigits);
    }
  }
}

}  // namespace kwt
