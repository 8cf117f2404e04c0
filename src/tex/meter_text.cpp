/*
 * Chooses the form of a meter line by the numerator's sign, after a zero denominator has been
 * ruled out.
 */
#include "tex/meter_text.h"

#include <array>
#include <string_view>

#include "support/text.h"

namespace kwt {
namespace {

/// A numerator of 0 with these denominators prints a sign in place of numbers.
constexpr int kLargestNumberSign = 4;
constexpr std::array<std::string_view, 3> kMeterSigns = {"\\allabreve", "\\meterC", "\\meterIIIS"};

}  // namespace

std::optional<std::string> meterLine(Meter printed) {
  const auto [numerator, denominator] = printed;
  if (denominator == 0) return std::nullopt;
  if (numerator > 0) return concat("\\generalmeter{\\meterfrac{", numerator, "}{", denominator, "}}%");
  // The minus sign only selects the other macro: -3 over 4 prints 3 over 4 with \meterfracS.
  if (numerator < 0) return concat("\\generalmeter{\\meterfracS{", -numerator, "}{", denominator, "}}%");
  if (denominator <= kLargestNumberSign) return concat("\\generalmeter{\\meterN", denominator, "}%");
  // Denominators 5, 6 and 7 give indices 0, 1 and 2; 8 gives 3, past the end.
  const int sign = denominator - kLargestNumberSign - 1;
  if (sign >= static_cast<int>(kMeterSigns.size())) return std::nullopt;
  return concat("\\generalmeter", kMeterSigns[sign], '%');
}

}  // namespace kwt
