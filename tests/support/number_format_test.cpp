/*
 * Checks number-to-text conversion in fields whose width is a minimum: short results are padded on
 * the left and long ones widen the field.
 */
#include "support/number_format.h"

#include "harness.h"

namespace kwt {
namespace {

TEST(NumberFormat, FixedFieldsPadDropTheZeroAndWiden) {
  struct Row {
    float value;
    int width;
    int decimals;
    const char* expected;
  };
  // At width 2, 0.5 needs three characters, so its leading zero goes; at width 3 it stays. The tie
  // 0.25 rounds up to 0.3, and -0.01 loses its sign because it rounds to zero.
  for (const Row& row : {Row{0.5F, 2, 1, ".5"},
                         {0.5F, 3, 1, "0.5"},
                         {-0.5F, 3, 1, "-.5"},
                         {-0.5F, 4, 1, "-0.5"},
                         {9.462F, 4, 1, " 9.5"},
                         {0.05F, 3, 2, ".05"},
                         {0.05F, 6, 2, "  0.05"},
                         {0.25F, 3, 1, "0.3"},
                         {-0.01F, 3, 1, "0.0"},
                         {0.995F, 4, 2, "1.00"},
                         {123.46F, 3, 1, "123.5"},
                         {-12.0F, 2, 1, "-12.0"}}) {
    EXPECT_EQ(fixed(row.value, row.width, row.decimals), row.expected);
  }
  EXPECT_EQ(padded(7, 3), "  7");
  EXPECT_EQ(padded(-1234, 3), "-1234");
}

}  // namespace
}  // namespace kwt
