// Motion-JPEG frames of many scans: a frame decodes up to the scans a JPEG
// frame may hold and is refused past them, before the extra scans are read.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "bytes/JpegScanLimit.h"
#include "imaging/EmptyScanJpeg.h"
#include "src/filters/MjpegDecoder.h"
#include "support/SharedData.h"

namespace {

// Decodes into bottom-up BGR rows; every byte of a decoded frame is checked
// against `expected`.
bool Decode(const std::vector<std::uint8_t>& jpeg, unsigned width, unsigned height, int expected) {
  const std::int64_t stride = (width * 3 + 3) & ~3u;
  std::vector<BYTE> bgr(static_cast<std::size_t>(stride) * height, 0);
  const bool decoded =
      platform::dshow::DecodeMjpegFrame(jpeg.data(), std::ssize(jpeg), width, height, bgr.data(), stride);
  if (decoded) {
    for (unsigned y = 0; y < height; ++y) {
      for (unsigned x = 0; x < width * 3; ++x) {
        if (bgr[y * stride + x] != expected) {
          ADD_FAILURE() << "byte " << x << " of row " << y << " is " << int{bgr[y * stride + x]};
          return decoded;
        }
      }
    }
  }
  return decoded;
}

TEST(MjpegDecoderTest, AFrameDecodesUpToItsScanLimitAndIsRefusedPastIt) {
  // One gray component: the first scan and the AC scans after it.
  constexpr unsigned kMost = nbase::kJpegScansPerComponent;
  struct Case {
    unsigned width;
    unsigned height;
    unsigned acScans;
    bool decodes;
  };
  const Case cases[] = {
      {64, 48, 1, true},          {64, 48, kMost - 1, true},     {64, 48, kMost, false},
      {100, 75, kMost - 1, true}, {1024, 1024, kMost, false},   {2896, 2896, 4000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.acScans << " AC scans");
    EXPECT_EQ(Decode(imaging::EmptyScanJpeg(c.width, c.height, c.acScans), c.width, c.height, 128), c.decodes);
  }
}

TEST(MjpegDecoderTest, TheHostileFrameOfEmptyScansIsRefused) {
  constexpr char kFrame[] = "hostile/mjpeg-frame-5278-empty-scans-1024x1024.jpg";
  SKIP_WITHOUT_SHARED_DATA(kFrame);
  std::ifstream in(testsupport::SharedDataPath(kFrame), std::ios::binary);
  const std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(jpeg.size(), 65524u);
  EXPECT_FALSE(Decode(jpeg, 1024, 1024, 128));
}

}  // namespace
