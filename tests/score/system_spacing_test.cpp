/*
 * Checks how the elastic spacing of one system is computed and how the spaces that depend on it
 * are filled in afterwards. spacingValue shares the free width among the elastic skips; askValue
 * and hardSpaceValue turn a requested space into a number for that spacing; settleSystem writes
 * such numbers into placeholders that were left in the document.
 */
#include "score/system_spacing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/errors.h"

namespace kwt {
namespace {

using testing::HasSubstr;

// The free width is 500 - 40 - 1.6 - 8.4 = 450 points for 4 + 60 - 4 = 60 skips, so 7.5 each. An
// indent of 0.1 takes 50 points more.
TEST(SystemSpacing, SharesWhatTheFixedWidthsLeaveAmongTheElasticSkips) {
  const SystemLayout system{.barCount = 4, .noteSkips = 60, .fixedWidth = 2};
  const LineMeasures line{.lineWidth = 500, .musicSize = 20, .barSkip = 1};
  SystemTotals totals;
  totals.fixedPoints = 8.4F;
  totals.replacedSkips = 4;
  // (500 - 20 × 2 - 0.4 × 4 - 8.4) / (4 × 1 + 60 - 4)
  EXPECT_FLOAT_EQ(spacingValue(system, 0, line, totals), 450.0F / 60);
  // An indented system is narrower.
  EXPECT_FLOAT_EQ(spacingValue(system, 0.1F, line, totals), 400.0F / 60);
}

TEST(SystemSpacing, ASystemWithoutElasticSpaceIsAnError) {
  // Without note skips or a bar skip the divisor is 0, so the call must throw instead of dividing.
  const SystemLayout system{.barCount = 1, .noteSkips = 0};
  const LineMeasures line{.lineWidth = 500, .musicSize = 20, .barSkip = 0};
  EXPECT_THROW(spacingValue(system, 0, line, {}), FatalError);
}

TEST(SystemSpacing, AnElasticExtraSpaceNeverTurnsNegative) {
  // 10 / 4 - 1 = 1.5, while 2 / 4 - 1 = -0.5 is raised to 0. Negative skips mark a fixed width,
  // where -2 / 4 - 1 stays -1.5.
  EXPECT_FLOAT_EQ(askValue({.points = 10, .skips = 1}, 4), 1.5F);
  EXPECT_FLOAT_EQ(askValue({.points = 2, .skips = 1}, 4), 0);
  // With a fixed width the value may be negative.
  EXPECT_FLOAT_EQ(askValue({.points = -2, .skips = -1}, 4), -1.5F);
}

TEST(SystemSpacing, WritesAskValuesInFieldsByTheirSize) {
  // Below 1 the leading zero is dropped; the negative value keeps one decimal and is padded to
  // five characters.
  const struct {
    float value;
    std::string_view text;
  } cases[] = {{0.5F, ".50"}, {0.99F, ".99"}, {1.25F, "1.25"}, {12.5F, "12.50"}, {-1.3F, " -1.3"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(askText(value), text) << value;
}

TEST(SystemSpacing, AHardSpaceThatTheElasticSpaceCoversIsZero) {
  // 6 - 1 × 4 = 2, but 6 - 2 × 4 = -2 becomes 0.
  EXPECT_FLOAT_EQ(hardSpaceValue({.points = 6, .skips = 1}, 4), 2);
  EXPECT_FLOAT_EQ(hardSpaceValue({.points = 6, .skips = 2}, 4), 0);
  EXPECT_EQ(hardSpaceText(2.5F), " 2.5");
  EXPECT_EQ(hardSpaceText(12), "12.0");
}

TEST(SystemSpacing, SettlingFillsThePlaceholdersInTheirOrderAndEmptiesTheAccount) {
  TexDocument document(true);
  SystemAccount account;
  const Placeholder first = document.newPlaceholder();
  const Placeholder second = document.newPlaceholder();
  const Placeholder hard = document.newPlaceholder();
  // Each number is the offset in the line at which the value goes in, counted without the other
  // values: 5 and 16 lie inside the two pairs of braces.
  const PlaceholderAt asks[] = {{first, 5}, {second, 16}};
  document.lineWith(asks, "\\ast{}\\qu c\\ast{}");
  const PlaceholderAt space[] = {{hard, 11}};
  document.lineWith(space, "\\hardspace{pt}%");
  // At a spacing of 4 these give 2 / 4 - 0 = .50 and 8 / 4 - 1 = 1.00; the hard space gives 6 - 1
  // × 4 = 2.0.
  account.totals.extraSpaces = {{first, 2, 0}, {second, 8, 1}};
  account.hardSpaces = {{hard, 6, 1}};
  account.totals.fixedPoints = 3;

  settleSystem(4, account, document);

  EXPECT_THAT(document.text(), HasSubstr("\\ast{.50}\\qu c\\ast{1.00}\n\\hardspace{ 2.0pt}%\n"));
  EXPECT_TRUE(account.totals.extraSpaces.empty());
  EXPECT_TRUE(account.hardSpaces.empty());
  EXPECT_EQ(account.totals.fixedPoints, 0);
}

TEST(SystemSpacing, UserTextThatLooksLikeAPlaceholderStaysAsItIs) {
  TexDocument document(true);
  document.line("\\ask     \\xardspace{    pt}%");
  EXPECT_THAT(document.text(), HasSubstr("\\ask     \\xardspace{    pt}%"));
}

}  // namespace
}  // namespace kwt
