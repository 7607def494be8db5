// Motion-JPEG frames that would cost far more than their size: a frame
// decodes up to the scans a JPEG frame may hold and is refused past them,
// and a frame whose blocks or whole-image buffers pass what a baseline
// frame of its size costs is refused, each before the work it is refused
// for is done.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "bytes/JpegScanLimit.h"
#include "imaging/EmptyScanJpeg.h"
#include "platform/dshow/FencedBytes.h"
#include "src/filters/MjpegDecoder.h"
#include "support/SharedData.h"

namespace {

using platform::dshow::JpegOutcome;
using testsupport::FencedBytes;
using testsupport::ScanDataOffset;

std::int64_t StrideOf(unsigned width) { return (std::int64_t{width} * 3 + 3) & ~std::int64_t{3}; }

// Decodes into bottom-up BGR rows; every byte of a decoded frame is checked
// against `expected`.
JpegOutcome Decode(const std::vector<std::uint8_t>& jpeg, unsigned width, unsigned height, int expected) {
  const std::int64_t stride = StrideOf(width);
  std::vector<BYTE> bgr(static_cast<std::size_t>(stride) * height, 0);
  const JpegOutcome outcome =
      platform::dshow::DecodeMjpegFrame(jpeg.data(), std::ssize(jpeg), width, height, bgr.data(), stride);
  if (outcome == JpegOutcome::kDecoded) {
    for (unsigned y = 0; y < height; ++y) {
      for (unsigned x = 0; x < width * 3; ++x) {
        if (bgr[y * stride + x] != expected) {
          ADD_FAILURE() << "byte " << x << " of row " << y << " is " << int{bgr[y * stride + x]};
          return outcome;
        }
      }
    }
  }
  return outcome;
}

struct FencedCase {
  const char* name;
  imaging::EmptyScanFrame frame;
  // The scan (from 0) whose entropy-coded data, and all that follows it,
  // the decoder must not read: its header is the last it may.
  std::size_t fencedScan;
  JpegOutcome outcome;
};

// Decodes each frame with the bytes from its fenced scan's data on, and all
// of its output rows, out of reach, in a child process that says what went
// otherwise than expected: a decoder that went on to the fenced bytes or to
// the rows faults and kills it.
void ExpectRefusedBeforeTheFence(const std::vector<FencedCase>& cases) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool asExpected = true;
        for (const FencedCase& c : cases) {
          const std::vector<std::uint8_t> jpeg = imaging::EmptyScanJpeg(c.frame);
          const FencedBytes input(jpeg, ScanDataOffset(jpeg, c.fencedScan));
          const std::int64_t stride = StrideOf(c.frame.width);
          const FencedBytes rows(static_cast<std::size_t>(stride) * c.frame.height);
          const JpegOutcome outcome = platform::dshow::DecodeMjpegFrame(
              input.data(), std::ssize(jpeg), c.frame.width, c.frame.height, rows.data(), stride);
          if (outcome != c.outcome) {
            std::fprintf(stderr, "%s: outcome %d\n", c.name, static_cast<int>(outcome));
            asExpected = false;
          }
        }
        std::_Exit(asExpected ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^$");
}

TEST(MjpegDecoderTest, AFrameDecodesUpToItsScanLimitAndIsRefusedPastIt) {
  // One gray component: the first scan and the AC scans after it.
  constexpr unsigned kMost = nbase::kJpegScansPerComponent;
  struct Case {
    unsigned width;
    unsigned height;
    unsigned acScans;
    JpegOutcome outcome;
  };
  const Case cases[] = {
      {64, 48, 1, JpegOutcome::kDecoded},
      {64, 48, kMost - 1, JpegOutcome::kDecoded},
      {64, 48, kMost, JpegOutcome::kTooManyScans},
      {100, 75, kMost - 1, JpegOutcome::kDecoded},
      {1024, 1024, kMost, JpegOutcome::kTooManyScans},
      {2896, 2896, 4000, JpegOutcome::kTooManyScans},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.acScans << " AC scans");
    EXPECT_EQ(Decode(imaging::EmptyScanJpeg(c.width, c.height, c.acScans), c.width, c.height, 128), c.outcome);
  }
}

// A check made once the scans are read would refuse the same frames after
// the work of all their scans: the refusal has to come as the first scan
// past the limit begins, before its data is read.
TEST(MjpegDecoderTest, AFrameOfTooManyScansIsRefusedBeforeTheFirstScanPastTheLimitIsRead) {
  // A gray frame may hold 64 scans, a colour frame 192.
  constexpr std::size_t kFirstPastGray = nbase::kJpegScansPerComponent;
  constexpr std::size_t kFirstPastColour = 3 * nbase::kJpegScansPerComponent;
  ExpectRefusedBeforeTheFence({
      {"gray, 1024 x 1024, 5,000 AC scans", {.width = 1024, .height = 1024, .acScans = 5000}, kFirstPastGray,
       JpegOutcome::kTooManyScans},
      {"colour, 640 x 480, 100 AC scans each", {.width = 640, .height = 480, .components = 3, .acScans = 100},
       kFirstPastColour, JpegOutcome::kTooManyScans},
  });
}

// At the converter's largest size, a progressive frame of a few hundred
// bytes would have libjpeg clear the coefficients of 8192 x 8192 pixels
// (400 MB) and pass over them per scan, for seconds; a baseline frame of
// that size needs only its output rows. A frame's blocks must fit what its
// bytes can code, and its whole-image buffers the converter's memory for
// them: both are checked before any scan is read.
TEST(MjpegDecoderTest, AFrameCostingFarMoreThanABaselineFrameIsRefusedBeforeItsScansAreRead) {
  ExpectRefusedBeforeTheFence({
      {"8192 x 8192, three empty scans",
       {.width = 8192, .height = 8192, .components = 3, .dcScan = false, .acScans = 1}, 0,
       JpegOutcome::kTooLargeForItsBytes},
      {"8192 x 8192, 192 empty scans",
       {.width = 8192, .height = 8192, .components = 3, .dcScan = false, .acScans = 64}, 0,
       JpegOutcome::kTooLargeForItsBytes},
      {"8192 x 4320, 192 empty scans",
       {.width = 8192, .height = 4320, .components = 3, .dcScan = false, .acScans = 64}, 0,
       JpegOutcome::kTooLargeForItsBytes},
      // Bytes enough for its blocks, but 100 MB of coefficients.
      {"4096 x 4096, every DC coefficient coded",
       {.width = 4096, .height = 4096, .components = 3, .dcScan = true}, 0, JpegOutcome::kTooCostly},
  });
}

// What the converter holds a frame to leaves frames of a camera's kind
// alone: a baseline frame larger than the memory for whole-image buffers,
// and a progressive frame whose coefficients fit it.
TEST(MjpegDecoderTest, BaselineFramesAndProgressiveFramesWithinTheMemoryDecode) {
  struct Case {
    const char* name;
    imaging::EmptyScanFrame frame;
  };
  const Case cases[] = {
      {"baseline 4096 x 4096", {.width = 4096, .height = 4096, .components = 3, .baseline = true}},
      {"progressive 1920 x 1080, 190 scans",
       {.width = 1920, .height = 1080, .components = 3, .acScans = nbase::kJpegScansPerComponent - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(imaging::EmptyScanJpeg(c.frame), c.frame.width, c.frame.height, 128), JpegOutcome::kDecoded);
  }
}

TEST(MjpegDecoderTest, TheHostileFrameOfEmptyScansIsRefused) {
  constexpr char kFrame[] = "hostile/mjpeg-frame-5278-empty-scans-1024x1024.jpg";
  SKIP_WITHOUT_SHARED_DATA(kFrame);
  std::ifstream in(testsupport::SharedDataPath(kFrame), std::ios::binary);
  const std::vector<std::uint8_t> jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(jpeg.size(), 65524u);
  EXPECT_EQ(Decode(jpeg, 1024, 1024, 128), JpegOutcome::kTooManyScans);
}

}  // namespace
