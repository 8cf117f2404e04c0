/*
 * Checks the rounding that gives layout numbers the value they have once written with few digits.
 * One function counts significant digits, the other digits after the point, and two more apply
 * such rounding to a layout's constants and to a system. Comparisons are exact, so a result must
 * be the very float that the written decimal reads back as.
 */
#include "layout/written_form.h"

#include <gtest/gtest.h>

namespace kwt {
namespace {

TEST(WrittenFormTest, SignificantDigitsRoundHalvesAwayFromZero) {
  EXPECT_EQ(roundedToDigits(1.0625F, 4), 1.063F);  // an exact half
  EXPECT_EQ(roundedToDigits(-1.0625F, 4), -1.063F);
  EXPECT_EQ(roundedToDigits(3.14159265F, 6), 3.14159F);
  EXPECT_EQ(roundedToDigits(0.000123456F, 4), 0.0001235F);
  // Four digits of a five-digit number end at the tens: 9999.6 tens round up to 10000 tens, which
  // carries into a sixth digit.
  EXPECT_EQ(roundedToDigits(99996.0F, 4), 100000.0F);
  EXPECT_EQ(roundedToDigits(0.5F, 4), 0.5F);
  EXPECT_EQ(roundedToDigits(0.0F, 4), 0.0F);
}

TEST(WrittenFormTest, DecimalsAreCutAfterThePoint) {
  EXPECT_EQ(roundedToDecimals(8.7F, 5), 8.7F);
  EXPECT_EQ(roundedToDecimals(123.456789F, 5), 123.45679F);
  EXPECT_EQ(roundedToDecimals(0.125F, 2), 0.13F);
  EXPECT_EQ(roundedToDecimals(0.000006F, 5), 0.00001F);
  EXPECT_EQ(roundedToDecimals(0.000005F, 5), 0.0F);  // the float lies just below the half
}

TEST(WrittenFormTest, LayoutIsRoundedByTheFormOfEachValue) {
  Layout layout{.barSkip = 1.234567F, .headWidth = 8.700001F};
  layout.pages.push_back({1, 1.23456789F, 7.87654321F});
  layout.systems.push_back({.pointsPerSkip = 5.6789012F,
                            .noteSkips = 123.456F,
                            .fixedWidth = 2.34567F,
                            .indent = 0.15F,
                            .exponent = 0.3456789F,
                            .exponentScale = 1.98765F});
  roundConstantsAsWritten(layout);
  roundAsWritten(layout.systems[0]);
  EXPECT_EQ(layout.barSkip, 1.23457F);
  EXPECT_EQ(layout.headWidth, 8.7F);
  // The glue of a page is left as it was, with all its digits.
  EXPECT_EQ(layout.pages[0].topGlue, 1.23456789F);
  EXPECT_EQ(layout.systems[0].pointsPerSkip, 5.67890F);
  // Four significant digits are kept here, while the points per skip above keep 5.67890.
  EXPECT_EQ(layout.systems[0].noteSkips, 123.5F);
  EXPECT_EQ(layout.systems[0].fixedWidth, 2.346F);
  EXPECT_EQ(layout.systems[0].indent, 0.15F);
  EXPECT_EQ(layout.systems[0].exponent, 0.3457F);
  EXPECT_EQ(layout.systems[0].exponentScale, 1.988F);
}

}  // namespace
}  // namespace kwt
