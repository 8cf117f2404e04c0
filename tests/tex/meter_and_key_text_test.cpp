/*
 * Checks the TeX lines for meters and key signatures, including the meters for which no line is
 * produced.
 */
#include <gtest/gtest.h>

#include "tex/key_text.h"
#include "tex/meter_text.h"

namespace kwt {
namespace {

TEST(MeterText, ChoosesTheSignByNumeratorAndDenominator) {
  const struct {
    Meter printed;
    std::string_view line;
  } cases[] = {
      {{3, 4}, "\\generalmeter{\\meterfrac{3}{4}}%"},
      {{12, 8}, "\\generalmeter{\\meterfrac{12}{8}}%"},
      {{6, 16}, "\\generalmeter{\\meterfrac{6}{16}}%"},
      {{-3, 2}, "\\generalmeter{\\meterfracS{3}{2}}%"},
      {{0, 3}, "\\generalmeter{\\meterN3}%"},
      {{0, 5}, "\\generalmeter\\allabreve%"},
      {{0, 6}, "\\generalmeter\\meterC%"},
      {{0, 7}, "\\generalmeter\\meterIIIS%"},
  };
  for (const auto& [printed, line] : cases) {
    EXPECT_EQ(meterLine(printed), line) << printed.numerator << '/' << printed.denominator;
  }
}

TEST(MeterText, PrintsNothingWithoutADenominatorOrPastTheKnownSigns) {
  EXPECT_EQ(meterLine({3, 0}), std::nullopt);
  EXPECT_EQ(meterLine({0, 8}), std::nullopt);
}

TEST(KeyText, BracesNumbersThatAreNotOneDigit) {
  // The first value is an instrument counted from zero, so 1 prints as 2. A minus sign is a TeX
  // token of its own, which is why -2 needs braces as much as 12 does.
  EXPECT_EQ(setSignLine({1, 3}), "\\setsign23%");
  EXPECT_EQ(setSignLine({1, -2}), "\\setsign2{-2}%");
  EXPECT_EQ(setSignLine({11, 1}), "\\setsign{12}1%");
  EXPECT_EQ(setSignLine({0, 0}), "\\setsign10%");
  EXPECT_EQ(signatureText(-3), "\\generalsignature{-3}%");
}

}  // namespace
}  // namespace kwt
