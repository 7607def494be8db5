/*
 * Tests the minimum and maximum pixel values that give a format its sample range. A value is a
 * block of raw samples, one per channel, which is either built from the format's default or copied
 * from the caller. The create functions hand out an allocated block, and the default tests compare
 * a given value with what the format would supply. NULL stands for the default throughout, while
 * formats without one are reported as not implemented.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "imaging/ImagingTestSupport.h"
#include "pixels/PixelValues.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagingtest::Bytes;
using imagingtest::BytesOf;
using imagingtest::BytesOfBlock;
using imagingtest::FreedBlock;

// Both values are kept as raw bytes, so that one table can hold integer and floating samples of
// different widths.
struct DefaultCase {
  NPixelFormat format;
  Bytes min;
  Bytes max;
};

const std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
const std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Unsigned samples run from 0 to 2^bits - 1, signed ones over their full range, and floating ones
// from 0 to 1. Samples below 8 bits still take a whole byte, so the two-bit maximum is the byte 3.
// Planar words have the same values as interleaved ones.
const DefaultCase kDefaultCases[] = {
    {NPF_GRAY1, {0}, {1}},
    {0x00101001, {0}, {3}},
    {0x00201001, {0}, {15}},
    {NPF_GRAY8, {0}, {255}},
    {NPF_RGB24, {0, 0, 0}, {255, 255, 255}},
    {NPF_PLANAR_RGB24, {0, 0, 0}, {255, 255, 255}},
    {0x00401001, BytesOf<std::uint16_t>({0}), BytesOf<std::uint16_t>({65535})},
    {0x00501001, BytesOf<std::uint32_t>({0}), BytesOf<std::uint32_t>({UINT32_MAX})},
    {0x00601001, BytesOf<std::uint64_t>({0}), BytesOf<std::uint64_t>({UINT64_MAX})},
    {0x00311001, BytesOf<std::int8_t>({-128}), BytesOf<std::int8_t>({127})},
    {0x00413003, BytesOf<std::int16_t>({-32768, -32768, -32768}),
     BytesOf<std::int16_t>({32767, 32767, 32767})},
    {0x00511001, BytesOf<std::int32_t>({INT32_MIN}), BytesOf<std::int32_t>({INT32_MAX})},
    {0x00612101, BytesOf<std::int64_t>({kInt64Min, kInt64Min}),
     BytesOf<std::int64_t>({kInt64Max, kInt64Max})},
    {0x00521001, BytesOf<float>({0.0f}), BytesOf<float>({1.0f})},
    {0x00624103, BytesOf<double>({0, 0, 0, 0}), BytesOf<double>({1, 1, 1, 1})},
    // An indexed word describes its palette entries.
    {NPF_INDEXED8_ALPHA, {0, 0, 0, 0}, {255, 255, 255, 255}},
};

TEST(PixelValues, DefaultsPerSampleTypeAndWidth) {
  for (const DefaultCase& c : kDefaultCases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.format);
    FreedBlock min;
    FreedBlock max;
    // A NULL value asks for the default, which is then compared byte by byte with the table.
    ASSERT_EQ(NPixelFormatCreateMinValue(&min.block, nullptr, c.format), 0);
    ASSERT_EQ(NPixelFormatCreateMaxValue(&max.block, nullptr, c.format), 0);
    EXPECT_EQ(BytesOfBlock(min.block, c.min.size()), c.min);
    EXPECT_EQ(BytesOfBlock(max.block, c.max.size()), c.max);

    NBool isDefault = NFalse;
    ASSERT_EQ(NPixelFormatIsDefaultMinValue(c.format, c.min.data(), &isDefault), 0);
    EXPECT_TRUE(isDefault);
    ASSERT_EQ(NPixelFormatIsDefaultMaxValue(c.format, c.max.data(), &isDefault), 0);
    EXPECT_TRUE(isDefault);
    // The minimum is passed as a maximum. The two differ in each row of the table, so the answer
    // has to be false; this catches a test that always says yes.
    ASSERT_EQ(NPixelFormatIsDefaultMaxValue(c.format, c.min.data(), &isDefault), 0);
    EXPECT_FALSE(isDefault);
  }
}

TEST(PixelValues, CombinationsWithoutDefaultsAreNotImplemented) {
  // One word for each gap: 16-bit floating, signed 4-bit, sample type 3, 128-bit samples, and RGB
  // with 4-bit samples. The output pointer must stay NULL on failure, so that a caller has nothing
  // to free.
  for (NPixelFormat format : {0x00421001u, 0x00211001u, 0x00331001u, 0x00701001u, 0x00203003u}) {
    void* value = nullptr;
    EXPECT_EQ(NPixelFormatCreateMinValue(&value, nullptr, format), -5) << std::hex << format;
    EXPECT_EQ(value, nullptr);
    NBool isDefault = NFalse;
    const NByte given[8] = {};
    EXPECT_EQ(NPixelFormatIsDefaultMaxValue(format, given, &isDefault), -5);
  }
}

TEST(PixelValues, GivenValuesAreCopiedUnchanged) {
  const Bytes given = BytesOf<std::int16_t>({5, -7, 30000});
  FreedBlock copy;
  ASSERT_EQ(NPixelFormatCreateMaxValue(&copy.block, given.data(), 0x00413003), 0);
  // Three 16-bit channels make 6 bytes. The values are far from the defaults and include a
  // negative one, so a block filled with defaults would not pass.
  EXPECT_EQ(BytesOfBlock(copy.block, given.size()), given);

  const NByte three = 3;
  FreedBlock subByte;
  // 3 is the largest value that two bits can hold, so it is still accepted.
  ASSERT_EQ(NPixelFormatCreateMinValue(&subByte.block, &three, 0x00101001), 0);
  EXPECT_EQ(*static_cast<NByte*>(subByte.block), 3);
}

TEST(PixelValues, SubByteValuesMustFitTheirBits) {
  const NByte two = 2;
  void* value = nullptr;
  // One above the limit in both cases: one bit holds at most 1, four bits at most 15. The unused
  // high bits of the byte are checked and not silently dropped.
  EXPECT_EQ(NPixelFormatCreateMaxValue(&value, &two, NPF_GRAY1), -10);
  EXPECT_EQ(testsupport::LastCode(), -10);
  EXPECT_EQ(value, nullptr);
  const NByte sixteen = 16;
  EXPECT_EQ(NPixelFormatCreateMinValue(&value, &sixteen, 0x00201001), -10);
}

TEST(PixelValues, NullValuesAreDefaults) {
  NBool isDefault = NFalse;
  ASSERT_EQ(NPixelFormatIsDefaultMinValue(NPF_RGB48, nullptr, &isDefault), 0);
  EXPECT_TRUE(isDefault);
  // Even for a combination that has no default.
  ASSERT_EQ(NPixelFormatIsDefaultMaxValue(0x00421001, nullptr, &isDefault), 0);
  EXPECT_TRUE(isDefault);
}

TEST(PixelValues, EqualityComparesTheValueBytesOnly) {
  // The arrays differ only in the fourth byte. An RGB24 value ends after three bytes and so
  // compares equal, while the alpha format includes the fourth.
  const NByte a[4] = {1, 2, 3, 9};
  const NByte b[4] = {1, 2, 3, 8};
  NBool equal = NFalse;
  ASSERT_EQ(NPixelValuesEqual(NPF_RGB24, a, b, &equal), 0);
  EXPECT_TRUE(equal);
  ASSERT_EQ(NPixelValuesEqual(NPF_RGB32_ALPHA, a, b, &equal), 0);
  EXPECT_FALSE(equal);
}

TEST(PixelValues, NullArgumentsAreRefused) {
  const NByte a[1] = {};
  NBool result = NFalse;
  // The error record names the parameter, so callers can tell which of several pointers was
  // missing.
  EXPECT_EQ(NPixelValuesEqual(NPF_GRAY8, nullptr, a, &result), -11);
  EXPECT_LAST_ERROR(-11, u"pValue1 is NULL", u"pValue1");
  EXPECT_EQ(NPixelValuesEqual(NPF_GRAY8, a, a, nullptr), -11);
  EXPECT_EQ(NPixelFormatIsDefaultMinValue(NPF_GRAY8, a, nullptr), -11);
  EXPECT_EQ(NPixelFormatCreateMinValue(nullptr, nullptr, NPF_GRAY8), -11);
  EXPECT_LAST_ERROR(-11, u"ppValue is NULL", u"ppValue");
}

TEST(PixelValues, AllocationFailuresArePassedOn) {
  void* value = nullptr;
  testsupport::FailCoreAllocationAt(1);
  EXPECT_EQ(NPixelFormatCreateMinValue(&value, nullptr, NPF_RGB24), -4);
  EXPECT_EQ(value, nullptr);
  NBool isDefault = NTrue;
  const NByte given[3] = {};
  testsupport::FailCoreAllocationAt(1);
  // Testing a given value against the default also allocates, so this question can fail with -4
  // and its return code has to be checked before the answer is used.
  EXPECT_EQ(NPixelFormatIsDefaultMinValue(NPF_RGB24, given, &isDefault), -4);
  // Ends the injection here so that later tests can allocate normally.
  testsupport::StopFailingCoreAllocations();
}

}  // namespace
