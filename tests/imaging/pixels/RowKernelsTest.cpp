/*
 * Checks the row kernels that turn packed pixels into rows of doubles, normalised to 0..1, and
 * back again, against worked numbers. Most tests walk a table: a case gives a format, an optional
 * sample range and bytes, KernelRow applies that format, and DoubleRows carries the gray, colour
 * and alpha rows from Unpack to Packed. A change of alpha kind is asked for in Unpack, through its
 * target argument. The last test sends samples both ways through many formats and expects the same
 * bytes back. Doubles are compared exactly, so the order of arithmetic in an expected value
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "imaging/pixels/KernelRow.h"
#include "support/ErrorTestSupport.h"

namespace {

using imagingtest::Bytes;
using imagingtest::BytesOf;
using imagingtest::DoubleRows;
using imagingtest::KernelRow;

// In these words bits 20 to 23 select the sample width (1 to 6 for 2, 4, 8, 16, 32 and 64 bits)
// and bits 16 to 19 the sample type (0 unsigned, 1 signed, 2 floating). The low half is the
// channel layout: 0x1001 is one gray channel, 0x2101 gray with straight alpha.
constexpr NPixelFormat kGray2 = 0x00101001;
constexpr NPixelFormat kGray4 = 0x00201001;
constexpr NPixelFormat kGray16 = 0x00401001;
constexpr NPixelFormat kGrayU64 = 0x00601001;
constexpr NPixelFormat kGrayS8 = 0x00311001;
constexpr NPixelFormat kGrayS16 = 0x00411001;
constexpr NPixelFormat kGrayS64 = 0x00611001;
constexpr NPixelFormat kGrayF32 = 0x00521001;
constexpr NPixelFormat kGrayAlpha8 = 0x00302101;

// Ordered comparisons with NaN are false, so a clamp built from them can let it through; the cases
// using this value pin the result to 0.
const float kNaNSample = std::numeric_limits<float>::quiet_NaN();

// Divides the bits of the row by the bits of one pixel: four bytes of RGB32 with alpha give 32 /
// 32 = 1. Padding in a sub-byte row counts as pixels, so two bytes of 1-bit gray give 16 and a
// case has to list results for all of them.
std::size_t PixelCount(NPixelFormat format, const Bytes& row) {
  const auto f = nraster::PixelFormatFields::Of(format);
  return row.size() * 8 / (f.BitsPerSample() * f.channelCount);
}

// An empty vector stands for "use the format's default" and becomes a null pointer. Otherwise the
// pointer refers to the vector's own storage and is valid only while that vector lives unchanged.
const void* ValueOrDefault(const Bytes& value) { return value.empty() ? nullptr : value.data(); }

struct UnpackCase {
  const char* what;
  NPixelFormat format;
  Bytes min;  // empty: the default
  Bytes max;
  Bytes row;
  // Expected normalised samples, one for each pixel PixelCount finds in the row.
  std::vector<double> gray;
};

// A sample becomes (sample - min) / (max - min), clamped to 0..1. In the range 16..235 the sample
// 126 gives 110 / 219; in the inverted range 255..0 the sample 55 gives (55 - 255) / (0 - 255) =
// 200 / 255. Signed defaults start at the lowest value, so 16-bit -1 lies 32767 steps up. A flat
// range would divide by zero and is defined to read as 0.
const UnpackCase kUnpackCases[] = {
    {"8-bit unsigned", NPF_GRAY8, {}, {}, {128, 0, 255}, {128 / 255.0, 0.0, 1.0}},
    {"signed 8-bit", kGrayS8, {}, {}, BytesOf<std::int8_t>({-128, 127}), {0.0, 1.0}},
    {"signed 16-bit", kGrayS16, {}, {}, BytesOf<std::int16_t>({-1, 1000}),
     {32767 / 65535.0, 33768 / 65535.0}},
    {"inverted 8-bit range", NPF_GRAY8, {255}, {0}, {0, 255, 55}, {1.0, 0.0, 200 / 255.0}},
    {"range 16..235 clamps", NPF_GRAY8, {16}, {235}, {10, 16, 126, 250},
     {0.0, 0.0, 110 / 219.0, 1.0}},
    {"16-bit unsigned", kGray16, {}, {}, BytesOf<std::uint16_t>({32768}), {32768 / 65535.0}},
    {"floating 32-bit clamps to 0..1", kGrayF32, {}, {}, BytesOf<float>({1.5f, -0.25f, 0.25f}),
     {1.0, 0.0, 0.25}},
    {"NaN reads as the minimum", kGrayF32, {}, {}, BytesOf<float>({kNaNSample}), {0.0}},
    {"NaN reads as the minimum of an inverted range", kGrayF32, BytesOf<float>({1.0f}),
     BytesOf<float>({0.0f}), BytesOf<float>({kNaNSample, 0.25f}), {0.0, 0.75}},
    {"2-bit", kGray2, {}, {}, {0b11'01'10'00}, {1.0, 1 / 3.0, 2 / 3.0, 0.0}},
    {"4-bit", kGray4, {}, {}, {0x5F}, {5 / 15.0, 1.0}},
    {"1-bit, second byte's top bits", NPF_GRAY1, {}, {}, {0xAA, 0x80},
     {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {"64-bit unsigned", kGrayU64, {}, {}, BytesOf<std::uint64_t>({UINT64_MAX, 0, 1ull << 63}),
     {1.0, 0.0, 0.5}},
    {"64-bit signed", kGrayS64, {}, {},
     BytesOf<std::int64_t>({std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max()}),
     {0.0, 1.0}},
    {"flat range reads as 0", NPF_GRAY8, {7}, {7}, {0, 7, 255}, {0.0, 0.0, 0.0}},
    {"flat sub-byte range reads as 0", kGray4, {5}, {5}, {0x5F}, {0.0, 0.0}},
};

TEST(RowUnpack, WorkedValuesAndEdges) {
  for (const UnpackCase& c : kUnpackCases) {
    SCOPED_TRACE(c.what);
    const std::size_t count = PixelCount(c.format, c.row);
    // Checks the table before the kernel: the vectors compared below need as many results as the
    // row has pixels. A mismatch ends the whole test, not just this case.
    ASSERT_EQ(count, c.gray.size());
    const KernelRow row(c.format, count, ValueOrDefault(c.min), ValueOrDefault(c.max));
    DoubleRows rows(count);
    ASSERT_EQ(row.Unpack(c.row, rows, -1), 0);
    EXPECT_EQ(rows.gray, c.gray);
    // A gray format writes its one sample to the colour rows too, so the rows can be packed as RGB
    // without a further step.
    EXPECT_EQ(rows.red, c.gray);
    EXPECT_EQ(rows.blue, c.gray);
    // A format without an alpha channel reads as fully opaque.
    EXPECT_EQ(rows.alpha, std::vector<double>(count, 1.0));
  }
}

TEST(RowUnpack, RgbGivesWeightedGrayWithoutRounding) {
  const KernelRow row(NPF_RGB24, 1);
  DoubleRows rows(1);
  ASSERT_EQ(row.Unpack({255, 0, 0}, rows, -1), 0);
  EXPECT_EQ(rows.gray[0], 299.0 * 1.0 / 1000.0);
  ASSERT_EQ(row.Unpack({10, 20, 30}, rows, -1), 0);
  // The weighted terms are summed first and divided by 1000 once. Dividing each term instead could
  // change the last bit, which EXPECT_EQ on doubles would report.
  EXPECT_EQ(rows.gray[0],
            (299.0 * (10 / 255.0) + 587.0 * (20 / 255.0) + 114.0 * (30 / 255.0)) / 1000.0);
  EXPECT_EQ(rows.green[0], 20 / 255.0);
}

struct AlphaCase {
  const char* what;
  NPixelFormat format;
  // The alpha kind wanted in the rows: 0 none, 1 straight, 2 premultiplied, -1 to leave the
  // colours as stored.
  NInt target;
  Bytes pixel;
  double red;  // expected normalised red; alpha always as stored
};

// Going from straight to none or to premultiplied multiplies colour by alpha; going from
// premultiplied to straight divides by it. Premultiplied to none needs no arithmetic, as such
// colours are already composited over black. With alpha 0 the division has no answer, so the
// stored colour 7 / 255 stays.
const AlphaCase kAlphaCases[] = {
    {"straight to none composites over black", NPF_RGB32_ALPHA, 0, {200, 100, 50, 128},
     200 / 255.0 * (128 / 255.0)},
    {"straight to premultiplied multiplies", NPF_RGB32_ALPHA, 2, {200, 100, 50, 128},
     200 / 255.0 * (128 / 255.0)},
    {"straight to straight is unchanged", NPF_RGB32_ALPHA, 1, {200, 100, 50, 128}, 200 / 255.0},
    {"premultiplied to straight divides", NPF_RGB32_PREMULTIPLIED, 1, {100, 50, 0, 128},
     (100 / 255.0) / (128 / 255.0)},
    {"premultiplied with alpha 0 keeps its colour", NPF_RGB32_PREMULTIPLIED, 1, {7, 8, 9, 0},
     7 / 255.0},
    {"premultiplied to none is unchanged", NPF_RGB32_PREMULTIPLIED, 0, {100, 50, 0, 128},
     100 / 255.0},
    {"target -1 changes no colour", NPF_RGB32_ALPHA, -1, {200, 100, 50, 128}, 200 / 255.0},
    {"target -1 changes no premultiplied colour", NPF_RGB32_PREMULTIPLIED, -1, {100, 50, 0, 128},
     100 / 255.0},
};

TEST(RowUnpack, AlphaConversionByExtraChannelKinds) {
  for (const AlphaCase& c : kAlphaCases) {
    SCOPED_TRACE(c.what);
    const KernelRow row(c.format, 1);
    DoubleRows rows(1);
    ASSERT_EQ(row.Unpack(c.pixel, rows, c.target), 0);
    EXPECT_EQ(rows.red[0], c.red);
    EXPECT_EQ(rows.alpha[0], c.pixel[3] / 255.0);
  }
}

TEST(RowUnpack, FlatAlphaRangeGivesAlphaZero) {
  // Ranges hold one value per channel in channel order. Gray here runs 0..255, so 51 gives 0.2,
  // while alpha runs 9..9 and reads as 0 whatever its sample, not as opaque.
  const Bytes flat = {0, 9};
  const Bytes max = {255, 9};
  const KernelRow row(kGrayAlpha8, 1, flat.data(), max.data());
  DoubleRows rows(1);
  ASSERT_EQ(row.Unpack({51, 200}, rows, -1), 0);
  EXPECT_EQ(rows.gray[0], 0.2);
  EXPECT_EQ(rows.alpha[0], 0.0);
}

struct ConversionCase {
  const char* what;
  NPixelFormat srcFormat;
  Bytes srcMin;
  Bytes srcMax;
  Bytes src;
  NPixelFormat dstFormat;
  Bytes dst;
};

// Integer results come from scaling to the destination range, adding 0.5 and truncating. Red 255
// has gray 0.299, and 76.245 + 0.5 stores 76. Premultiplied 50 over alpha 128 is 99.6 and stores
// 100. For 1-bit gray the threshold falls between 127 (0.498, stored 0) and 128 (0.502, stored 1).
const ConversionCase kConversionCases[] = {
    {"8-bit round trip", NPF_GRAY8, {}, {}, {128}, NPF_GRAY8, {128}},
    {"16-bit to 8-bit", kGray16, {}, {}, BytesOf<std::uint16_t>({32768}), NPF_GRAY8, {128}},
    {"RGB to gray", NPF_RGB24, {}, {}, {255, 0, 0}, NPF_GRAY8, {76}},
    {"straight alpha to RGB", NPF_RGB32_ALPHA, {}, {}, {200, 100, 50, 128}, NPF_RGB24,
     {100, 50, 25}},
    {"straight to premultiplied alpha", NPF_RGB32_ALPHA, {}, {}, {200, 100, 50, 128},
     NPF_RGB32_PREMULTIPLIED, {100, 50, 25, 128}},
    {"premultiplied to straight alpha", NPF_RGB32_PREMULTIPLIED, {}, {},
     {100, 50, 0, 128, 7, 8, 9, 0, 1, 2, 3, 255}, NPF_RGB32_ALPHA,
     {199, 100, 0, 128, 7, 8, 9, 0, 1, 2, 3, 255}},
    // Colour above its alpha: 200 / 100 = 2.0 saturates instead of wrapping
    // (255 * 2 + 0.5 would be stored as 254, its low byte).
    {"premultiplied colour above alpha saturates", NPF_RGB32_PREMULTIPLIED, {}, {},
     {200, 0, 0, 100}, NPF_RGB32_ALPHA, {255, 0, 0, 100}},
    {"range 16..235 to the defaults", NPF_GRAY8, {16}, {235}, {10, 16, 126, 235, 250}, NPF_GRAY8,
     {0, 0, 128, 255, 255}},
    {"gray to RGB with alpha", NPF_GRAY8, {}, {}, {77}, NPF_RGB32_ALPHA, {77, 77, 77, 255}},
    {"gray to 64-bit", NPF_GRAY8, {}, {}, {255, 0}, kGrayU64,
     BytesOf<std::uint64_t>({UINT64_MAX, 0})},
    {"gray to signed 64-bit", NPF_GRAY8, {}, {}, {255, 0}, kGrayS64,
     BytesOf<std::int64_t>({std::numeric_limits<std::int64_t>::max(),
                            std::numeric_limits<std::int64_t>::min()})},
    {"floating values above 1 clamp on unpack", kGrayF32, {}, {}, BytesOf<float>({1.5f}),
     NPF_GRAY8, {255}},
    {"gray to 1-bit", NPF_GRAY8, {}, {}, {0, 255, 127, 128}, NPF_GRAY1, {0b01010000}},
};

TEST(RowConversion, WorkedValues) {
  for (const ConversionCase& c : kConversionCases) {
    SCOPED_TRACE(c.what);
    const std::size_t count = PixelCount(c.srcFormat, c.src);
    const KernelRow source(c.srcFormat, count, ValueOrDefault(c.srcMin), ValueOrDefault(c.srcMax));
    const KernelRow destination(c.dstFormat, count);
    DoubleRows rows(count);
    // The destination's own alpha kind is the target, so Unpack has already converted the colours
    // when Packed stores them. Passing -1 here would store straight colours unchanged in a
    // premultiplied format.
    const NInt target = static_cast<NInt>(nraster::PixelFormatFields::Of(c.dstFormat).extraChannel);
    ASSERT_EQ(source.Unpack(c.src, rows, target), 0);
    EXPECT_EQ(destination.Packed(rows), c.dst);
  }
}

TEST(RowPack, FloatingSamplesFollowTheirRangeWithoutClamping) {
  DoubleRows rows(1);
  rows.gray = {1.25};
  EXPECT_EQ(KernelRow(kGrayF32, 1).Packed(rows), BytesOf<float>({1.25f}));
  const Bytes one = BytesOf<float>({1.0f});
  const Bytes zero = BytesOf<float>({0.0f});
  // Packing is min + value * (max - min), and floating samples may leave the range: 1 + 1.25 * (0
  // - 1) = -0.25. Below, -2 + 0.25 * 8 = 0.
  EXPECT_EQ(KernelRow(kGrayF32, 1, one.data(), zero.data()).Packed(rows), BytesOf<float>({-0.25f}));
  const Bytes low = BytesOf<float>({-2.0f});
  const Bytes high = BytesOf<float>({6.0f});
  rows.gray = {0.25};
  EXPECT_EQ(KernelRow(kGrayF32, 1, low.data(), high.data()).Packed(rows), BytesOf<float>({0.0f}));
}

TEST(RowPack, SubBytePixelsFillBytesFromTheTopAndZeroTheRest) {
  DoubleRows rows(10);
  rows.gray = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
  // Over 0xFF bytes: the six unused low bits of the second byte become 0.
  EXPECT_EQ(KernelRow(NPF_GRAY1, 10).Packed(rows, 0xFF), (Bytes{0xAA, 0x80}));
  rows = DoubleRows(3);
  rows.gray = {1.0, 1 / 3.0, 2 / 3.0};
  // The samples 3, 1 and 2 fill the byte from its top bits, and the two unused low bits lose the
  // 0xFF they started with.
  EXPECT_EQ(KernelRow(kGray2, 3).Packed(rows, 0xFF), (Bytes{0b11'01'10'00}));
}

TEST(RowPack, FlatRangesPackTheMinimum) {
  DoubleRows rows(3);
  rows.gray = {0.0, 0.5, 1.0};
  const Bytes seven = {7};
  EXPECT_EQ(KernelRow(NPF_GRAY8, 3, seven.data(), seven.data()).Packed(rows), (Bytes{7, 7, 7}));
  const Bytes five = {5};
  // Three 4-bit pixels take a byte and a half: 5 and 5 make 0x55, then 5 and a zeroed low half
  // make 0x50.
  EXPECT_EQ(KernelRow(kGray4, 3, five.data(), five.data()).Packed(rows), (Bytes{0x55, 0x50}));
}

// C++ leaves the conversion of NaN to an integer undefined, so the result has to be chosen
// explicitly. Both an 8-bit and a 64-bit format are tried.
TEST(RowPack, NaNPacksAsTheLowerEnd) {
  DoubleRows rows(1);
  rows.gray = {std::numeric_limits<double>::quiet_NaN()};
  EXPECT_EQ(KernelRow(NPF_GRAY8, 1).Packed(rows), (Bytes{0}));
  EXPECT_EQ(KernelRow(kGrayU64, 1).Packed(rows), BytesOf<std::uint64_t>({0}));
}

struct LayoutErrorCase {
  NUInt colorSpace;
  NUInt sampleType;
  NUInt bits;
  NUInt extraChannel;
  NResult unpackCode;
  NResult packCode;
};

// Sub-byte samples are accepted only as unsigned gray without an extra channel, so 4-bit RGB,
// 4-bit gray with alpha and signed 4-bit samples are refused. The other rows try a colour space,
// sample type or width outside the table, or a floating width of 16 bits.
const LayoutErrorCase kLayoutErrorCases[] = {
    {0, 0, 8, 0, -6, -5},  // colour space 0 admitted by the word, not converted
    {2, 0, 8, 0, -5, -5},  {4, 0, 8, 0, -5, -5},  {3, 0, 4, 0, -5, -5},
    {1, 0, 4, 1, -5, -5},  {1, 1, 4, 0, -5, -5},  {1, 2, 16, 0, -5, -5},
    {1, 3, 8, 0, -5, -5},  {1, 0, 128, 0, -5, -5}, {1, 0, 3, 0, -5, -5},
};

TEST(RowKernels, LayoutsOutsideTheTableAreRefused) {
  NByte sample[8] = {};
  // Four valid channel pointers and valid rows leave the layout as the only reason for a refusal,
  // whatever channel count a case implies.
  const NByte* source[4] = {sample, sample, sample, sample};
  NByte* destination[4] = {sample, sample, sample, sample};
  DoubleRows rows(1);
  for (const LayoutErrorCase& c : kLayoutErrorCases) {
    SCOPED_TRACE(testing::Message() << c.colorSpace << " " << c.sampleType << " " << c.bits);
    EXPECT_EQ(NPixelRowUnpack(source, 1, c.colorSpace, c.extraChannel, c.sampleType, c.bits, sample,
                              sample, 1, rows.gray.data(), rows.red.data(), rows.green.data(),
                              rows.blue.data(), rows.alpha.data(), -1),
              c.unpackCode);
    // The returned code must also be the one recorded as the last error.
    EXPECT_EQ(testsupport::LastCode(), c.unpackCode);
    EXPECT_EQ(NPixelRowPack(rows.gray.data(), rows.red.data(), rows.green.data(), rows.blue.data(),
                            rows.alpha.data(), 1, destination, 1, c.colorSpace, c.extraChannel,
                            c.sampleType, c.bits, sample, sample),
              c.packCode);
  }
}

TEST(RowUnpack, AlphaRowIsRequiredForAnyPixel) {
  NByte sample[1] = {};
  const NByte* channels[1] = {sample};
  double gray[1];
  // The layout has no alpha channel, yet the alpha row is still required, because Unpack writes
  // 1.0 there for opaque formats. With one pixel, a single double can serve as the four other
  // rows.
  EXPECT_EQ(NPixelRowUnpack(channels, 1, 1, 0, 0, 8, sample, sample, 1, gray, gray, gray, gray,
                            nullptr, -1),
            -11);
  EXPECT_LAST_ERROR(-11, u"alphaRow is NULL", u"alphaRow");
  // Without pixels no row is touched, but the layout is still checked.
  EXPECT_EQ(NPixelRowUnpack(nullptr, 1, 1, 0, 0, 8, nullptr, nullptr, 0, nullptr, nullptr,
                            nullptr, nullptr, nullptr, -1),
            0);
  EXPECT_EQ(NPixelRowUnpack(nullptr, 1, 0, 0, 0, 8, nullptr, nullptr, 0, nullptr, nullptr,
                            nullptr, nullptr, nullptr, -1),
            -6);
}

// Samples of one channel for the identity runs, as bit patterns truncated to
// the sample width.
struct IdentityCase {
  const char* what;
  NPixelFormat grayFormat;  // the gray word; the run also covers RGB and alpha
  Bytes min;                // empty: the default
  Bytes max;
  // Each entry keeps its sample in the low bits, with the bits above the sample width zero for
  // integers and floats alike.
  std::vector<std::uint64_t> samples;
};

// Counts from 0 to 2^bits - 1, so 4 bits give 16 values. The width must stay below 64, where the
// shift would be undefined; the table uses at most 8.
std::vector<std::uint64_t> AllValues(NUInt bits) {
  std::vector<std::uint64_t> values;
  for (std::uint64_t v = 0; v < (1ull << bits); ++v) values.push_back(v);
  return values;
}

template <typename T>
std::vector<std::uint64_t> Patterns(std::initializer_list<T> values) {
  // Copying the bytes keeps the exact representation, where a cast would sign-extend integers and
  // round floats. On a little-endian machine the int16 value -1 becomes 0xFFFF, not sixty-four set
  // bits.
  std::vector<std::uint64_t> patterns;
  for (T v : values) {
    std::uint64_t pattern = 0;
    std::memcpy(&pattern, &v, sizeof v);
    patterns.push_back(pattern);
  }
  return patterns;
}

// Just above the minimum the normalised value is near 0, where doubles are dense, so kS64Min + 1
// survives the round trip. Just below 1.0 neighbouring doubles are 2^-53 apart, about 2048 steps
// of a 64-bit range, so kS64Max - 1 could not be told from kS64Max.
const std::int64_t kS64Min = std::numeric_limits<std::int64_t>::min();
const std::int64_t kS64Max = std::numeric_limits<std::int64_t>::max();

// Wider integers are sampled; 64-bit samples are chosen where the double of
// the normalised value still tells them apart.
const IdentityCase kIdentityCases[] = {
    {"1-bit", NPF_GRAY1, {}, {}, AllValues(1)},
    {"2-bit", kGray2, {}, {}, AllValues(2)},
    {"4-bit", kGray4, {}, {}, AllValues(4)},
    {"inverted 4-bit", kGray4, {15}, {0}, AllValues(4)},
    {"unsigned 8-bit", NPF_GRAY8, {}, {}, AllValues(8)},
    {"inverted unsigned 8-bit", NPF_GRAY8, {255}, {0}, AllValues(8)},
    {"signed 8-bit", kGrayS8, {}, {}, AllValues(8)},
    {"inverted signed 8-bit", kGrayS8, BytesOf<std::int8_t>({127}), BytesOf<std::int8_t>({-128}),
     AllValues(8)},
    {"unsigned 16-bit", kGray16, {}, {},
     Patterns<std::uint16_t>({0, 1, 255, 256, 32767, 32768, 40000, 65534, 65535})},
    {"inverted unsigned 16-bit", kGray16, BytesOf<std::uint16_t>({65535}),
     BytesOf<std::uint16_t>({0}), Patterns<std::uint16_t>({0, 1, 32768, 65535})},
    {"unsigned 16-bit in 1000..60000", kGray16, BytesOf<std::uint16_t>({1000}),
     BytesOf<std::uint16_t>({60000}), Patterns<std::uint16_t>({1000, 1001, 30000, 59999, 60000})},
    {"signed 16-bit", kGrayS16, {}, {}, Patterns<std::int16_t>({-32768, -32767, -1, 0, 1, 32767})},
    {"unsigned 32-bit", 0x00501001, {}, {},
     Patterns<std::uint32_t>({0, 1, 123456789, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF})},
    {"signed 32-bit", 0x00511001, {}, {}, Patterns<std::int32_t>({INT32_MIN, -7, 0, 7, INT32_MAX})},
    {"inverted signed 32-bit", 0x00511001, BytesOf<std::int32_t>({INT32_MAX}),
     BytesOf<std::int32_t>({INT32_MIN}), Patterns<std::int32_t>({INT32_MIN, -7, 0, INT32_MAX})},
    {"signed 32-bit in -5..1000000", 0x00511001, BytesOf<std::int32_t>({-5}),
     BytesOf<std::int32_t>({1000000}), Patterns<std::int32_t>({-5, -4, 0, 999999, 1000000})},
    {"unsigned 64-bit", kGrayU64, {}, {},
     Patterns<std::uint64_t>({0, 1, 12345, (1ull << 40) + 7, 1ull << 63, UINT64_MAX})},
    {"unsigned 64-bit in 10..10^12", kGrayU64, BytesOf<std::uint64_t>({10}),
     BytesOf<std::uint64_t>({1000000000000}),
     Patterns<std::uint64_t>({10, 11, 123456789, 999999999999, 1000000000000})},
    {"signed 64-bit", kGrayS64, {}, {},
     Patterns<std::int64_t>({kS64Min, kS64Min + 1, kS64Min + 12345, 0, kS64Max})},
    {"inverted signed 64-bit", kGrayS64, BytesOf<std::int64_t>({kS64Max}),
     BytesOf<std::int64_t>({kS64Min}), Patterns<std::int64_t>({kS64Min, 0, kS64Max})},
    {"floating 32-bit", kGrayF32, {}, {}, Patterns<float>({0.0f, 0.1f, 0.5f, 1 / 3.0f, 1.0f})},
    {"floating 32-bit in -2..6", kGrayF32, BytesOf<float>({-2.0f}), BytesOf<float>({6.0f}),
     Patterns<float>({-2.0f, -1.5f, 0.0f, 3.25f, 6.0f})},
    {"floating 64-bit", 0x00621001, {}, {}, Patterns<double>({0.0, 0.1, 0.5, 1 / 3.0, 1.0})},
};

// The same values in every channel of one layout, shifted per channel.
Bytes SampleRow(const std::vector<std::uint64_t>& samples, NUInt channelCount, NUInt bits) {
  const std::size_t count = samples.size();
  // Rounds up to whole bytes. The zero fill lets sub-byte samples be joined with OR and leaves
  // unused bits 0, as the pack writes them.
  Bytes row((count * channelCount * bits + 7) / 8);
  for (std::size_t x = 0; x < count; ++x) {
    for (NUInt c = 0; c < channelCount; ++c) {
      // The shift gives channels different values, so swapped channels show up: pixel 0 of a
      // nine-sample run takes samples 0, 3 and 6 in its first three channels. The remainder keeps
      // the index in range.
      const std::uint64_t sample = samples[(x + 3 * c) % count];
      if (bits < 8) {
        // Places pixels from the top bit down: 2-bit pixel 1 is shifted by 8 - 2 - 2 = 4. The
        // position ignores the channel, so this branch works for single-channel layouts only, and
        // a sample must fit its width or it would spill into its neighbour.
        row[x * bits / 8] |= static_cast<NByte>(sample << (8 - bits - x * bits % 8));
      } else {
        // Copies the first bytes of the 64-bit pattern, which are its low ones on a little-endian
        // machine, matching how Patterns stored them.
        std::memcpy(&row[(x * channelCount + c) * bits / 8], &sample, bits / 8);
      }
    }
  }
  return row;
}

// Repeats one channel's value for every channel of the layout.
Bytes RepeatedValue(const Bytes& value, NUInt channelCount) {
  // An empty value stays empty however often it is repeated, so ValueOrDefault still turns it into
  // the default range.
  Bytes repeated;
  for (NUInt c = 0; c < channelCount; ++c)
    repeated.insert(repeated.end(), value.begin(), value.end());
  return repeated;
}

TEST(RowKernels, UnpackThenPackIsTheIdentity) {
  for (const IdentityCase& c : kIdentityCases) {
    const auto gray = nraster::PixelFormatFields::Of(c.grayFormat);
    const bool subByte = gray.BitsPerSample() < 8;
    // Gray, gray + alpha, gray + premultiplied alpha, RGB, RGB + both alpha kinds.
    for (NPixelFormat layout : {0x1001u, 0x2101u, 0x2201u, 0x3003u, 0x4103u, 0x4203u}) {
      // The kernels accept sub-byte samples as plain gray only, and SampleRow can place no more
      // than one channel of them.
      if (subByte && layout != 0x1001u) continue;
      // Keeps the sample width and type and swaps in the layout: 8-bit gray 0x00301001 with 0x4203
      // becomes 0x00304203, premultiplied RGB.
      const NPixelFormat format = (c.grayFormat & 0xFFFF0000u) | layout;
      const auto f = nraster::PixelFormatFields::Of(format);
      SCOPED_TRACE(testing::Message() << c.what << ", format " << std::hex << format);
      // Named variables keep the range bytes alive for both Unpack and Packed, since the row is
      // given pointers into them.
      const Bytes min = RepeatedValue(c.min, f.channelCount);
      const Bytes max = RepeatedValue(c.max, f.channelCount);
      const KernelRow row(format, c.samples.size(), ValueOrDefault(min), ValueOrDefault(max));
      const Bytes samples = SampleRow(c.samples, f.channelCount, f.BitsPerSample());
      DoubleRows rows(c.samples.size());
      // Asking for the format's own alpha kind means no multiplication or division by alpha, which
      // would lose precision and break the identity.
      ASSERT_EQ(row.Unpack(samples, rows, static_cast<NInt>(f.extraChannel)), 0);
      // Compares whole bytes, so the unused bits at the end of a sub-byte row must come back as 0
      // too.
      EXPECT_EQ(row.Packed(rows), samples);
    }
  }
}

}  // namespace
