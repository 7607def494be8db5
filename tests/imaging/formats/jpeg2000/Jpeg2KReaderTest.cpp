// Loading JP2 files that OpenJPEG made from components of every kind:
// subsampled sYCC, precisions other than 8 and 16 bits, signed samples,
// channel definitions and palettes, and files whose size declarations the
// bytes cannot back.
#include <cstdint>

#include "imaging/formats/jpeg2000/Jpeg2KTestSupport.h"

namespace {

using jpeg2ktest::Box;
using jpeg2ktest::Bytes;
using jpeg2ktest::CodestreamImage;
using jpeg2ktest::Component;
using jpeg2ktest::EncodeWithOpenJpeg;
using jpeg2ktest::ExpectLoadFails;
using jpeg2ktest::Load;
using jpeg2ktest::Owned;
using jpeg2ktest::Ramp;
using jpeg2ktest::SampleAt;
using jpeg2ktest::WithHeaderBox;

Component Constant(NUInt precision, OPJ_INT32 value, bool isSigned = false) {
  return {precision, isSigned, 1, 1, [value](NUInt, NUInt) { return value; }};
}

Bytes Contents(std::initializer_list<std::uint16_t> values) {
  Bytes bytes;
  for (const std::uint16_t value : values) jpeg2ktest::PutU16(bytes, value);
  return bytes;
}

TEST(Jpeg2KReaderTest, SubsampledSyccBecomesFullSizePlanarRgb) {
  // Chroma at half resolution both ways, one value per quarter of the image.
  const auto chroma = [](OPJ_INT32 left, OPJ_INT32 right) {
    return Component{8, false, 2, 2, [=](NUInt x, NUInt) { return x < 4 ? left : right; }};
  };
  const CodestreamImage sycc{
      16, 12, OPJ_CLRSPC_SYCC, {Constant(8, 100), chroma(128, 200), chroma(128, 60)}};
  const Owned image(Load(EncodeWithOpenJpeg(sycc)));
  ASSERT_NE(image.get(), nullptr);
  const NImage& rgb = codectest::ImageOf(image);
  EXPECT_EQ(rgb.pixelFormat, NPF_PLANAR_RGB24);
  EXPECT_EQ(rgb.width, 16u);
  EXPECT_EQ(rgb.height, 12u);
  // Left half grey; right half Cb 72, Cr -68 from their midpoints:
  // R = 100 + 1.402 x -68, G = 100 - 0.34413 x 72 - 0.71414 x -68,
  // B = 100 + 1.772 x 72 (clamped).
  const std::uint32_t left[] = {100, 100, 100};
  const std::uint32_t right[] = {5, 124, 228};
  for (NUInt y = 0; y < 12; ++y) {
    for (NUInt x = 0; x < 16; ++x) {
      for (NUInt plane = 0; plane < 3; ++plane) {
        ASSERT_EQ(SampleAt(rgb, plane, x, y), x < 8 ? left[plane] : right[plane])
            << x << ", " << y << " plane " << plane;
      }
    }
  }
}

TEST(Jpeg2KReaderTest, PrecisionsAreScaledToTheFullRangeOfTheirContainer) {
  const struct {
    NUInt precision;
    OPJ_INT32 sample;
    NPixelFormat pixelFormat;
    std::uint32_t expected;
  } cases[] = {
      {12, 4095, 0x00401001u, 65535},
      {12, 2048, 0x00401001u, 32776},
      {12, 0, 0x00401001u, 0},
      {1, 1, NPF_GRAY8, 255},
      {4, 7, NPF_GRAY8, 119},
      {8, 200, NPF_GRAY8, 200},
      {16, 1234, 0x00401001u, 1234},
      {20, 0xFFFFF, 0x00501001u, 0xFFFFFFFFu},
      {20, 0x80000, 0x00501001u, 0x80000800u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.precision << " bits, " << c.sample);
    const Owned image(
        Load(EncodeWithOpenJpeg({3, 2, OPJ_CLRSPC_GRAY, {Constant(c.precision, c.sample)}})));
    ASSERT_NE(image.get(), nullptr);
    EXPECT_EQ(codectest::ImageOf(image).pixelFormat, c.pixelFormat);
    EXPECT_EQ(SampleAt(codectest::ImageOf(image), 0, 2, 1), c.expected);
  }
}

TEST(Jpeg2KReaderTest, ComponentsOfMixedPrecisionShareTheLargestContainer) {
  const Owned image(Load(EncodeWithOpenJpeg(
      {5, 4, OPJ_CLRSPC_SRGB, {Constant(8, 255), Constant(12, 4095), Constant(8, 0)}})));
  ASSERT_NE(image.get(), nullptr);
  const NImage& rgb = codectest::ImageOf(image);
  EXPECT_EQ(rgb.pixelFormat, NPF_RGB48 | nraster::kPlanarBit);
  for (NUInt x = 0; x < 5; ++x) {
    EXPECT_EQ(SampleAt(rgb, 0, x, 3), 65535u);
    EXPECT_EQ(SampleAt(rgb, 1, x, 3), 65535u);
    EXPECT_EQ(SampleAt(rgb, 2, x, 3), 0u);
  }
}

// Signed samples are sign-extended into the signed format, and a precision
// below the container's is scaled so that the largest values meet.
TEST(Jpeg2KReaderTest, SignedSamplesAreSignExtended) {
  const struct {
    NUInt precision;
    OPJ_INT32 sample;
    std::int32_t expected;
  } cases[] = {{8, -128, -128},     {8, -1, -1},   {8, 127, 127},     {16, -30000, -30000},
               {12, -2048, -32768}, {12, -1, -16}, {12, 2047, 32767}, {12, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.precision << " bits, " << c.sample);
    const Owned image(
        Load(EncodeWithOpenJpeg({2, 2, OPJ_CLRSPC_GRAY, {Constant(c.precision, c.sample, true)}})));
    ASSERT_NE(image.get(), nullptr);
    const NImage& gray = codectest::ImageOf(image);
    const std::uint32_t stored = SampleAt(gray, 0, 1, 1);
    if (c.precision == 8) {
      EXPECT_EQ(gray.pixelFormat, 0x00311001u);
      EXPECT_EQ(static_cast<std::int8_t>(stored), c.expected);
    } else {
      EXPECT_EQ(gray.pixelFormat, 0x00411001u);
      EXPECT_EQ(static_cast<std::int16_t>(stored), c.expected);
    }
  }
}

TEST(Jpeg2KReaderTest, PixelFormatsFollowTheComponents) {
  const struct {
    OPJ_COLOR_SPACE colorSpace;
    std::vector<NUInt> precisions;
    NPixelFormat expected;
  } cases[] = {
      {OPJ_CLRSPC_GRAY, {8, 8}, 0x10302101u},
      {OPJ_CLRSPC_SRGB, {8, 8, 8, 8}, NPF_RGB32_ALPHA | nraster::kPlanarBit},
      {OPJ_CLRSPC_SRGB, {16, 16, 16}, NPF_RGB48 | nraster::kPlanarBit},
      {OPJ_CLRSPC_UNSPECIFIED, {8}, 0x00301000u},
      {OPJ_CLRSPC_UNSPECIFIED, {8, 8, 8}, 0x10303000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.expected);
    CodestreamImage source{6, 5, c.colorSpace, {}};
    for (NUInt i = 0; i < c.precisions.size(); ++i)
      source.components.push_back(Ramp(c.precisions[i], i));
    const Owned image(Load(EncodeWithOpenJpeg(source)));
    ASSERT_NE(image.get(), nullptr);
    EXPECT_EQ(codectest::ImageOf(image).pixelFormat, c.expected);
  }
}

TEST(Jpeg2KReaderTest, MoreThanFourComponentsAreNotSupported) {
  CodestreamImage source{4, 4, OPJ_CLRSPC_UNSPECIFIED, {}};
  for (unsigned i = 0; i < 5; ++i) source.components.push_back(Ramp(8, i));
  ExpectLoadFails(EncodeWithOpenJpeg(source), N_E_NOT_SUPPORTED);
}

const CodestreamImage kThreeComponents{
    7, 3, OPJ_CLRSPC_SRGB, {Constant(8, 10), Constant(8, 20), Constant(8, 30)}};

// Each channel definition names a component, its type and the colour it
// stands for (1 red, 2 green, 3 blue).
TEST(Jpeg2KReaderTest, ChannelDefinitionsPutEachComponentInTheChannelOfItsColour) {
  const struct {
    Bytes definitions;
    std::uint32_t expected[3];
  } cases[] = {
      {Contents({3, 0, 0, 1, 1, 0, 2, 2, 0, 3}), {10, 20, 30}},
      {Contents({3, 0, 0, 3, 1, 0, 2, 2, 0, 1}), {30, 20, 10}},
      // A rotation: component 0 is blue, 1 red, 2 green.
      {Contents({3, 0, 0, 3, 1, 0, 1, 2, 0, 2}), {20, 30, 10}},
      {Contents({3, 2, 0, 2, 0, 0, 3, 1, 0, 1}), {20, 30, 10}},
  };
  for (const auto& c : cases) {
    const Owned image(
        Load(WithHeaderBox(EncodeWithOpenJpeg(kThreeComponents), Box("cdef", c.definitions))));
    ASSERT_NE(image.get(), nullptr);
    for (NUInt plane = 0; plane < 3; ++plane) {
      EXPECT_EQ(SampleAt(codectest::ImageOf(image), plane, 6, 2), c.expected[plane]) << plane;
    }
  }
}

TEST(Jpeg2KReaderTest, PalettesAndUnusableChannelDefinitionsAreNotSupported) {
  const Bytes file = EncodeWithOpenJpeg(kThreeComponents);
  const Bytes refused[] = {
      Box("pclr", {2, 0, 3, 7, 7, 7, 1, 2, 3, 4, 5, 6}),
      Box("cdef", Contents({2, 0, 0, 1, 1, 0, 2})),
      Box("cdef", Contents({3, 0, 0, 1, 1, 0, 2, 2, 1, 3})),
      Box("cdef", Contents({3, 0, 0, 1, 1, 0, 2, 2, 0, 0})),
      Box("cdef", Contents({3, 0, 0, 1, 1, 0, 2, 2, 0, 4})),
      Box("cdef", Contents({3, 0, 0, 1, 1, 0, 2, 3, 0, 3})),
      Box("cdef", Contents({3, 0, 0, 1, 0, 0, 2, 2, 0, 3})),
      Box("cdef", Contents({3, 0, 0, 1, 1, 0, 1, 2, 0, 3})),
  };
  for (const Bytes& box : refused) ExpectLoadFails(WithHeaderBox(file, box), N_E_NOT_SUPPORTED);
  // A channel definition box cut short breaks the format.
  ExpectLoadFails(WithHeaderBox(file, Box("cdef", Contents({3, 0, 0, 1}))), N_E_FAILED);
}

TEST(Jpeg2KReaderTest, TheCaptureResolutionBoxGivesTheResolutionsAndTheDisplayOneIsIgnored) {
  // Vertically 25/127 x 10^5 grid points per metre (500 ppi), horizontally
  // 100/1 x 10^2 (254 ppi); a denominator of 0 gives 0.
  Bytes capture = Contents({25, 127, 100, 1});
  capture.push_back(5);
  capture.push_back(2);
  Bytes display = Contents({1, 1, 1, 1});
  display.push_back(5);
  display.push_back(5);
  Bytes resolutions = Box("resd", display);
  const Bytes captureBox = Box("resc", capture);
  resolutions.insert(resolutions.end(), captureBox.begin(), captureBox.end());
  const Bytes file = EncodeWithOpenJpeg(kThreeComponents);
  const Owned image(Load(WithHeaderBox(file, Box("res ", resolutions))));
  ASSERT_NE(image.get(), nullptr);
  EXPECT_FLOAT_EQ(codectest::ImageOf(image).vertResolution, 500);
  EXPECT_FLOAT_EQ(codectest::ImageOf(image).horzResolution, 254);
  Bytes undefined = Contents({25, 0, 100, 1});
  undefined.push_back(5);
  undefined.push_back(2);
  const Owned zero(Load(WithHeaderBox(file, Box("res ", Box("resc", undefined)))));
  ASSERT_NE(zero.get(), nullptr);
  EXPECT_EQ(codectest::ImageOf(zero).vertResolution, 0);
  EXPECT_FLOAT_EQ(codectest::ImageOf(zero).horzResolution, 254);
}

// The offset of a field of the codestream's image and tile size segment:
// the box header, the start-of-codestream marker, the segment's marker,
// length and capabilities, then 32-bit fields.
std::size_t SizeField(const Bytes& file, int index) {
  return jpeg2ktest::FindBox(file, "jp2c") + 8 + 2 + 6 + 4 * index;
}

void PutU32At(Bytes& file, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<NByte>(value >> (24 - 8 * i));
}

TEST(Jpeg2KReaderTest, SizesTheBytesCannotBackAreRefusedBeforeDecoding) {
  const Bytes file = EncodeWithOpenJpeg({64, 64, OPJ_CLRSPC_GRAY, {Constant(8, 0)}});
  // An image of 60000 x 60000 samples in one tile, in a few hundred bytes.
  Bytes huge = file;
  for (const int field : {0, 1, 4, 5}) PutU32At(huge, SizeField(huge, field), 60000);
  ExpectLoadFails(huge, N_E_FORMAT);
  // More tiles (here 64 x 64 of one sample) than the codestream has room
  // for the headers of.
  Bytes tiles = file;
  PutU32At(tiles, SizeField(tiles, 4), 1);
  PutU32At(tiles, SizeField(tiles, 5), 1);
  ExpectLoadFails(tiles, N_E_FORMAT);
  // A tile origin beyond the image breaks the format.
  Bytes misplaced = file;
  PutU32At(misplaced, SizeField(misplaced, 6), 1);
  ExpectLoadFails(misplaced, N_E_FAILED);
}

// Small code-blocks weigh: OpenJPEG keeps a few hundred bytes for each.
TEST(Jpeg2KReaderTest, SmallCodeBlocksCountTowardsTheLimit) {
  Bytes file = EncodeWithOpenJpeg({64, 64, OPJ_CLRSPC_GRAY, {Constant(8, 0)}});
  // 1900 x 1900 samples in one tile: within the limit in code-blocks of
  // 64 x 64, beyond it in code-blocks of 4 x 4.
  for (const int field : {0, 1, 4, 5}) PutU32At(file, SizeField(file, field), 1900);
  Owned image;
  EXPECT_NE(Jpeg2KLoadImageFromMemory(file.data(), file.size(), image.Out()), N_E_FORMAT);
  const std::size_t codingStyle = SizeField(file, 8) + 2 + 3;
  ASSERT_EQ(file[codingStyle], 0xFF);
  ASSERT_EQ(file[codingStyle + 1], 0x52);
  file[codingStyle + 10] = 0;
  file[codingStyle + 11] = 0;
  ExpectLoadFails(file, N_E_FORMAT);
}

TEST(Jpeg2KReaderTest, APlainImageOfFewBytesWithinTheFloorDecodes) {
  const Bytes file = EncodeWithOpenJpeg({1024, 1024, OPJ_CLRSPC_GRAY, {Constant(8, 0)}});
  // Fewer bytes than the ratio limit allows for so many samples.
  ASSERT_LT(file.size() * 256, 1024u * 1024);
  const Owned image(Load(file));
  ASSERT_NE(image.get(), nullptr);
  EXPECT_EQ(SampleAt(codectest::ImageOf(image), 0, 1023, 1023), 0u);
}

TEST(Jpeg2KReaderTest, WhatIsNoJp2FileFails) {
  const Bytes file = EncodeWithOpenJpeg(kThreeComponents);
  const std::size_t codestream = jpeg2ktest::FindBox(file, "jp2c");
  const Bytes bare(file.begin() + static_cast<std::ptrdiff_t>(codestream) + 8, file.end());
  ExpectLoadFails(bare, N_E_FAILED);
  ExpectLoadFails(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(codestream)),
                  N_E_FAILED);
  ExpectLoadFails(Bytes(7, 0), N_E_FAILED);
  Owned image;
  EXPECT_EQ(Jpeg2KLoadImageFromMemory(nullptr, 0, image.Out()), N_E_ARGUMENT_NULL);
}

}  // namespace
