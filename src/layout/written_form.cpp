#include "layout/written_form.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "support/numeric.h"

namespace kwt {
namespace {

// A float's exact expansion never has more significant digits than this.
constexpr int kExactDigits = 120;

/// A magnitude as 0.d1d2d3... times ten to the `exponent`, with every digit of its binary value.
struct Decimal {
  std::array<char, kExactDigits + 2> digits{};  // the first `count`; one more for a carry into a new digit
  int count = 0;
  int exponent = 0;
};

Decimal exactDecimal(float magnitude) {
  std::array<char, kExactDigits + 16> text{};
  const char* end = std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(magnitude),
                                  std::chars_format::scientific, kExactDigits)
                        .ptr;  // "d.ddd...e+XX"
  const char* const written = text.data();
  const char* e = std::find(written, end, 'e');
  Decimal decimal;
  decimal.digits[0] = written[0];
  std::copy(written + 2, e, decimal.digits.begin() + 1);
  decimal.count = static_cast<int>(e - written) - 1;
  int power = 0;
  std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, power);
  decimal.exponent = power + 1;
  return decimal;
}

/// Keeps the first `kept` digits, rounding the rest away; `kept` may be 0 or less.
float roundedDecimal(Decimal decimal, int kept) {
  if (kept < 0) return 0;
  char* digits = decimal.digits.data();
  if (kept < decimal.count) {
    const bool up = digits[kept] >= '5';
    decimal.count = kept;
    int i = kept - 1;
    for (; up && i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (up && i >= 0) ++digits[i];
    if (up && i < 0) {
      std::copy_backward(digits, digits + kept, digits + kept + 1);
      digits[0] = '1';
      ++decimal.count;
      ++decimal.exponent;
    }
  }
  // Read back from "0.ddd0eXX".
  std::array<char, kExactDigits + 32> text{};
  char* end = std::copy_n("0.", 2, text.data());
  end = std::copy_n(digits, decimal.count, end);
  end = std::copy_n("0e", 2, end);
  end = std::to_chars(end, text.data() + text.size(), decimal.exponent).ptr;
  float value = 0;
  std::from_chars(text.data(), end, value);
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

void roundConstantsAsWritten(Layout& layout) {
  layout.barSkip = roundedToDecimals(layout.barSkip, kConstantDecimals);
  layout.headWidth = roundedToDecimals(layout.headWidth, kConstantDecimals);
}

void roundAsWritten(SystemLayout& system) {
  system.pointsPerSkip = roundedToDigits(system.pointsPerSkip, kScaleDigits);
  for (float* value :
       {&system.noteSkips, &system.fixedWidth, &system.indent, &system.exponent, &system.exponentScale}) {
    *value = roundedToDigits(*value, kSystemDigits);
  }
}

}  // namespace kwt
