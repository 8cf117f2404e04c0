/*
 * Pins down the integer helpers at the inputs where plain C++ conversion, division or bit tricks
 * would give another result.
 */
#include "support/numeric.h"

#include <limits>

#include "harness.h"

namespace kwt {
namespace {

TEST(Numeric, NearestRoundsHalvesAwayFromZero) {
  EXPECT_EQ(nearest(2.5F), 3);
  EXPECT_EQ(nearest(-2.5F), -3);
  EXPECT_EQ(nearest(2.49F), 2);
  EXPECT_EQ(nearest(-0.4F), 0);
  EXPECT_EQ(truncated(-2.7F), -2);
  // Converting NaN or infinity straight to an integer is undefined in C++, so fixed results are
  // expected for both.
  EXPECT_EQ(truncated(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(truncated(std::numeric_limits<float>::infinity()), 100'000'000);
}

TEST(Numeric, Log2RoundsDownAndIsExactForPowers) {
  // The last pair is one below a power of two, where a single-precision logarithm would round up
  // to 24.
  for (const auto& [value, log] :
       {std::pair{1, 0}, {2, 1}, {3, 1}, {48, 5}, {64, 6}, {127, 6}, {128, 7}, {(1 << 24) - 1, 23}}) {
    EXPECT_EQ(floorLog2(value), log) << value;
  }
  EXPECT_TRUE(isPowerOfTwo(64));
  EXPECT_FALSE(isPowerOfTwo(48));
  EXPECT_FALSE(isPowerOfTwo(0));
}

TEST(Numeric, FloorDivisionRoundsDownBelowZero) {
  // Built-in division truncates to 0 with remainder -1; here -1 = -1 * 7 + 6.
  EXPECT_EQ(floorDivide(-1, 7), -1);
  EXPECT_EQ(floorModulo(-1, 7), 6);
  EXPECT_EQ(floorDivide(14, 7), 2);
  EXPECT_EQ(floorModulo(14, 7), 0);
}

}  // namespace
}  // namespace kwt
