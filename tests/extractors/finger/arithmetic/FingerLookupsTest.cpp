/*
 * Checks the integer root, the nearest root and the arctangent table at exact values, at rounding
 * boundaries and, for the roots, on arguments outside the range.
 */
#include <gtest/gtest.h>

#include "finger/arithmetic/FingerLookups.h"

namespace fingertest {
namespace {

TEST(FingerLookups, IntegerRootIsTheFloorInRangeAndSaturatesOutside) {
  for (NLong v = 0; v < 65536; ++v) {
    const NLong s = nfe::NfeIsqrt(v);
    ASSERT_TRUE(s * s <= v && (s + 1) * (s + 1) > v) << v;
  }
  EXPECT_EQ(nfe::NfeIsqrt(-1), 0);
  // 65536 is the first value past the range; its true root, 256, is replaced by 255.
  EXPECT_EQ(nfe::NfeIsqrt(65536), 255);
  EXPECT_EQ(nfe::NfeIsqrt(1LL << 40), 255);
  // Nearest root, capped at 255.
  const nfe::FingerLookups& lookups = nfe::NfeFingerLookups();
  EXPECT_EQ(lookups.NearestRoot(12), 3);  // 12 is nearer 9 than 16
  EXPECT_EQ(lookups.NearestRoot(13), 4);
  EXPECT_EQ(lookups.NearestRoot(65535), 255);
  EXPECT_EQ(lookups.NearestRoot(-5), 0);
}

TEST(FingerLookups, ArctangentTableOfTheDoubledAngle) {
  const nfe::AtanRows& atan = nfe::NfeAtanTable();
  EXPECT_EQ(atan[0][0], 32);
  EXPECT_EQ(atan[0][63], 0);
  EXPECT_EQ(atan[63][0], 32);
  EXPECT_EQ(atan[20][20], 16);
  EXPECT_EQ(atan[1][2], 9);  // 64 atan(1/2) / pi = 9.44
  // 64 atan(63) / pi = 31.68, so entries round to nearest: truncation would give 31.
  EXPECT_EQ(atan[63][1], 32);
}

}  // namespace
}  // namespace fingertest
