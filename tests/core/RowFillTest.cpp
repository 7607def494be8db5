/*
 * Checks the fill functions for NInt, float and double rows: they write exactly count values,
 * accept a NULL block when count is 0 and refuse it otherwise.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "NMemory.h"
#include "support/ErrorTestSupport.h"

namespace {

// Fills the middle of a row and checks that the guards around it stay.
template <typename T, typename Fill>
void ExpectRowFilled(Fill fill, T value, T guard) {
  // 256 values and one guard at each end make 258. The fill starts at element 1, so one value too
  // many on either side would overwrite a guard.
  std::array<T, 258> row;
  row.fill(guard);
  ASSERT_EQ(fill(row.data() + 1, value, 256), 0);
  EXPECT_EQ(row.front(), guard);
  EXPECT_EQ(row.back(), guard);
  for (std::size_t i = 1; i <= 256; ++i) ASSERT_EQ(row[i], value) << i;
}

TEST(RowFill, SetsExactlyCountValues) {
  ExpectRowFilled<NInt>(NFillIntRow, -1, 5);
  ExpectRowFilled<NInt>(NFillIntRow, std::numeric_limits<NInt>::min(), 0);
  ExpectRowFilled<float>(NFillFloatRow, 0.5F, -3.0F);
  ExpectRowFilled<double>(NFillDoubleRow, -2.25, 1e300);
}

TEST(RowFill, CountZeroIgnoresTheBlockAndNullIsRefused) {
  EXPECT_EQ(NFillIntRow(nullptr, 1, 0), 0);
  EXPECT_EQ(NFillFloatRow(nullptr, 1.0F, 0), 0);
  EXPECT_EQ(NFillDoubleRow(nullptr, 1.0, 0), 0);
  EXPECT_EQ(NFillIntRow(nullptr, 1, 4), -11);
  EXPECT_LAST_ERROR(-11, u"pBlock is NULL", u"pBlock");
  EXPECT_EQ(NFillFloatRow(nullptr, 1.0F, 4), -11);
  EXPECT_EQ(NFillDoubleRow(nullptr, 1.0, 4), -11);
}

}  // namespace
