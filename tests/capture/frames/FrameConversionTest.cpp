/*
 * Checks how a grabbed 24-bit DIB becomes a top-down RGB image, and what happens to frames that
 * are not a plain DIB. A source record is described over a byte vector, converted into an empty
 * destination made from it, and then compared by pixels, stride and resolution. Three outcomes are
 * kept apart: an image, a raw copy without an image, and a refusal. The last tests hold the SSE2
 * row routine to the scalar one, first on bare rows and then on whole frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "NImage.h"
#include "capture/DibFrames.h"
#include "frames/FrameConversion.h"
#include "frames/FrameImageData.h"
#include "frames/RgbRows.h"

namespace {

using capture::FrameImageData;
using capture::IFrameImageData;

using capturetest::DibStride;

// A grabber's record over `pixels`: one 24-bit descriptor of the size.
void DescribeDib(FrameImageData& source, std::vector<std::uint8_t>& pixels, std::uint16_t width,
                 std::uint16_t height, bool bottomUp, std::uint32_t pixelsPerMetre = 0) {
  // An empty vector is filled with zeros to the exact DIB size, such as 12 bytes for 3 x 1; a
  // filled one keeps its bytes. This comes before data() is taken because assign may move the
  // storage.
  if (pixels.empty()) pixels.assign(std::size_t{DibStride(width)} * height, 0);
  source.SetData(pixels.data());
  source.SetDataSize(static_cast<std::int32_t>(pixels.size()));
  source.SetFormat(capturetest::DibFormat(width, height, bottomUp, pixelsPerMetre), 0);
  source.SetFormatCount(1);
}

// The destination as the capturer makes it; ended by the caller.
IFrameImageData* Convert(FrameImageData& source, bool& refused) {
  // The destination is returned on refusal too, so callers have to release it in both cases.
  IFrameImageData* destination = source.CreateEmpty();
  refused = capture::ProcessGrabbedFrame(*destination, source);
  return destination;
}

TEST(FrameConversion, TwoByTwoFramesFlipByTheirFlagAndExchangeRedAndBlue) {
  // Rows of 6 pixel bytes and 2 padding bytes; the bottom row first.
  std::vector<std::uint8_t> pixels = {1, 2, 3, 4,  5,  6,  0xAA, 0xBB,
                                      7, 8, 9, 10, 11, 12, 0xCC, 0xDD};
  for (const bool bottomUp : {true, false}) {
    SCOPED_TRACE(bottomUp);
    FrameImageData source;
    DescribeDib(source, pixels, 2, 2, bottomUp);
    bool refused = true;
    IFrameImageData* destination = Convert(source, refused);
    ASSERT_FALSE(refused);
    HNImage image = destination->GetImage();
    ASSERT_NE(image, nullptr);
    NPixelFormat format = 0;
    NUInt stride = 0;
    void* data = nullptr;
    NImageGetPixelFormat(image, &format);
    NImageGetStride(image, &stride);
    NImageGetPixels(image, &data);
    EXPECT_EQ(format, NPF_RGB24);
    EXPECT_EQ(stride, 8u);
    // The image is laid over the destination's own buffer, not over a second copy.
    EXPECT_EQ(data, destination->GetData());
    const auto* rgb = static_cast<const std::uint8_t*>(data);
    // Bottom-up, the row stored last comes out on top: 7, 8, 9 becomes 9, 8, 7 once red and blue
    // change places.
    const std::vector<std::uint8_t> top = {9, 8, 7, 12, 11, 10};
    const std::vector<std::uint8_t> bottom = {3, 2, 1, 6, 5, 4};
    EXPECT_EQ(std::vector<std::uint8_t>(rgb, rgb + 6), bottomUp ? top : bottom);
    // The second row starts at the stride, 8, not at 6; the two padding bytes between are not
    // compared.
    EXPECT_EQ(std::vector<std::uint8_t>(rgb + 8, rgb + 14), bottomUp ? bottom : top);
    destination->ReleaseIfOwned();
  }
}

TEST(FrameConversion, ResolutionsComeFromPixelsPerMetre) {
  // 3937 pixels per metre x 0.0254 is 99.9998 per inch, hence the tolerance below. Zero stays
  // zero.
  const std::pair<std::uint32_t, float> cases[] = {{3937, 100.0f}, {0, 0.0f}};
  for (const auto& [perMetre, perInch] : cases) {
    std::vector<std::uint8_t> pixels;
    FrameImageData source;
    DescribeDib(source, pixels, 3, 1, true, perMetre);
    bool refused = true;
    IFrameImageData* destination = Convert(source, refused);
    ASSERT_FALSE(refused);
    // Starts at a value no case expects, so a getter that wrote nothing would fail the check.
    float horizontal = -1;
    float vertical = -1;
    NImageGetHorzResolution(destination->GetImage(), &horizontal);
    NImageGetVertResolution(destination->GetImage(), &vertical);
    EXPECT_NEAR(horizontal, perInch, 0.001f);
    EXPECT_NEAR(vertical, perInch, 0.001f);
    destination->ReleaseIfOwned();
  }
}

TEST(FrameConversion, Width641HasStride1924) {
  std::vector<std::uint8_t> pixels;
  FrameImageData source;
  DescribeDib(source, pixels, 641, 2, true);
  // 641 x 3 is 1923 bytes, rounded up to a multiple of four.
  EXPECT_EQ(source.GetFormat(0)->stride, 1924);
  EXPECT_EQ(source.GetFormat(0)->rowPadding, 1);
  bool refused = true;
  IFrameImageData* destination = Convert(source, refused);
  ASSERT_FALSE(refused);
  NUInt width = 0;
  NImageGetWidth(destination->GetImage(), &width);
  EXPECT_EQ(width, 641u);
  destination->ReleaseIfOwned();
}

// Sources whose bytes do not make one DIB of their descriptor are copied as
// they are, into a buffer large enough for the larger of pixels and bytes.
TEST(FrameConversion, OtherLayoutsAreCopiedRawWithoutImage) {
  struct Case {
    const char* what;
    std::int32_t dataSize;
    std::int32_t formatCount;
  };
  // A 2 x 2 DIB takes 16 bytes. The last case has exactly that many, so only its descriptor count
  // rules out an image; the case of 100 bytes needs a buffer larger than the pixels would.
  const Case cases[] = {
      {"no bytes", 0, 1},
      {"fewer bytes than the format", 10, 1},
      {"more bytes than width x height x 4", 100, 1},
      {"two descriptors", 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At least one byte, so that DescribeDib does not take the vector for empty and fill it with a
    // whole DIB.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(c.dataSize, 1)));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i);
    FrameImageData source;
    DescribeDib(source, pixels, 2, 2, true);
    // Replaces the size and count that DescribeDib has just set, so these calls must follow it.
    source.SetDataSize(c.dataSize);
    source.SetFormatCount(c.formatCount);
    bool refused = true;
    IFrameImageData* destination = Convert(source, refused);
    ASSERT_FALSE(refused);
    EXPECT_EQ(destination->GetImage(), nullptr);
    EXPECT_TRUE(destination->OwnsData());
    EXPECT_EQ(
        std::memcmp(destination->GetData(), pixels.data(), static_cast<std::size_t>(c.dataSize)),
        0);
    destination->ReleaseIfOwned();
  }
}

TEST(FrameConversion, MalformedFramesAreRefused) {
  struct Case {
    const char* what;
    // Damages one property of a valid 2 x 2 source, after DescribeDib has filled it in.
    void (*spoil)(FrameImageData& source);
  };
  const Case cases[] = {
      {"zero width", [](FrameImageData& s) { s.GetFormat(0)->width = 0; }},
      {"zero height", [](FrameImageData& s) { s.GetFormat(0)->height = 0; }},
      {"negative data size", [](FrameImageData& s) { s.SetDataSize(-16); }},
      // 3 x 21845 + 3 rounded is 65536, which the 16-bit stride wraps to 0.
      {"row wider than a 16-bit stride",
       [](FrameImageData& s) {
         s.GetFormat(0)->width = 21845;
         s.GetFormat(0)->height = 1;
         // With stride and data size both 0, the byte count agrees with stride x height, so
         // comparing sizes alone would let this frame through.
         s.GetFormat(0)->stride = 0;
         s.SetDataSize(0);
       }},
      {"stride shorter than its pixels",
       [](FrameImageData& s) {
         // Two rows of 4 bytes match the 8 given, but two pixels need 6 bytes a row.
         s.GetFormat(0)->stride = 4;
         s.SetDataSize(8);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> pixels;
    FrameImageData source;
    DescribeDib(source, pixels, 2, 2, true);
    c.spoil(source);
    bool refused = false;
    IFrameImageData* destination = Convert(source, refused);
    EXPECT_TRUE(refused);
    destination->ReleaseIfOwned();
  }
}

TEST(FrameConversion, Sse2RowsEqualScalarRowsBitForBit) {
  std::mt19937 random(69);
  // Every length from 0 to 199 is tried, not just multiples of three, so whole SSE2 blocks, the
  // tails after them and incomplete pixels are all covered.
  for (std::size_t bytes = 0; bytes < 200; ++bytes) {
    std::vector<std::uint8_t> row(bytes);
    for (std::uint8_t& byte : row) byte = static_cast<std::uint8_t>(random());
    // The two outputs start with different fill, so a byte that both routines leave unwritten
    // shows as a difference.
    std::vector<std::uint8_t> scalar(bytes, 0x11);
    std::vector<std::uint8_t> sse2(bytes, 0x22);
    capture::SwapRedBlueRowScalar(row.data(), scalar.data(), bytes);
    capture::SwapRedBlueRowSse2(row.data(), sse2.data(), bytes);
    ASSERT_EQ(scalar, sse2) << bytes << " bytes";
  }
}

TEST(FrameConversion, Sse2FramesEqualScalarFramesOnOddWidths) {
  std::mt19937 random(2026);
  // Odd widths always need row padding: one byte for 1, 17, 33, 101 and 641, three for 3 and 15.
  for (const std::uint16_t width : {1, 3, 15, 17, 33, 101, 641}) {
    for (const bool bottomUp : {true, false}) {
      const std::uint16_t height = static_cast<std::uint16_t>(1 + random() % 7);
      std::vector<std::uint8_t> pixels(std::size_t{DibStride(width)} * height);
      for (std::uint8_t& byte : pixels) byte = static_cast<std::uint8_t>(random());
      FrameImageData source;
      DescribeDib(source, pixels, width, height, bottomUp);
      FrameImageData scalar;
      FrameImageData sse2;
      ASSERT_FALSE(capture::ConvertFrame(scalar, source, capture::SwapRedBlueRowScalar));
      ASSERT_FALSE(capture::ConvertFrame(sse2, source, capture::SwapRedBlueRowSse2));
      // Compares the whole buffers, so the padding bytes have to agree as well as the pixels.
      ASSERT_EQ(std::memcmp(scalar.GetData(), sse2.GetData(), pixels.size()), 0)
          << width << " x " << height;
    }
  }
}

}  // namespace
