// The work the layer's JPEG reader lets libjpeg do, as its two callers (the
// motion-JPEG converter and the photo reader) see it: counted per scan,
// within a few times an honest progressive decode of the same size however
// the scans are cut, refused before libjpeg goes on to a scan when the
// scans counted over the bytes pass a limit, and refused at the first
// warning of a bogus progression; honest files of every kind still read.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "imaging/CraftedProgressions.h"
#include "imaging/EmptyScanJpeg.h"
#include "imaging/EncodedJpeg.h"
#include "sources/synthetic/PhotoFiles.h"
#include "src/filters/MjpegDecoder.h"
#include "src/jpeg/JpegWork.h"

namespace {

using platform::dshow::JpegOutcome;
using platform::dshow::JpegWork;
using platform::dshow::kJpegBlockReach;
using platform::dshow::kJpegHonestWorkMultiple;
using Bytes = std::vector<std::uint8_t>;

// What a caller made of a JPEG: whether it took the picture, the
// converter's outcome (the photo reader gives none), and what libjpeg was
// let decode.
struct Reading {
  bool taken;
  std::optional<JpegOutcome> outcome;
  JpegWork work;
};

Reading ThroughTheConverter(const Bytes& jpeg, unsigned width, unsigned height) {
  const std::int64_t stride = (std::int64_t{width} * 3 + 3) & ~std::int64_t{3};
  std::vector<BYTE> bgr(static_cast<std::size_t>(stride) * height);
  JpegWork work;
  const JpegOutcome outcome =
      platform::dshow::DecodeMjpegFrame(jpeg.data(), std::ssize(jpeg), width, height, bgr.data(), stride, &work);
  return {outcome == JpegOutcome::kDecoded, outcome, work};
}

Reading ThroughThePhotoReader(const Bytes& jpeg, unsigned, unsigned) {
  JpegWork work;
  const bool read = platform::dshow::sources::synthetic::ReadJpegPhoto(jpeg, &work).has_value();
  return {read, std::nullopt, work};
}

struct Caller {
  const char* name;
  Reading (*read)(const Bytes& jpeg, unsigned width, unsigned height);
};
constexpr Caller kCallers[] = {{"converter", &ThroughTheConverter}, {"photo reader", &ThroughThePhotoReader}};

// A file and the size its caller expects.
struct File {
  Bytes jpeg;
  unsigned width;
  unsigned height;
};
File Of(const imaging::EmptyProgression& frame) {
  return {imaging::EmptyProgressionJpeg(frame), frame.width, frame.height};
}
File Of(const imaging::EmptyScanFrame& frame) { return {imaging::EmptyScanJpeg(frame), frame.width, frame.height}; }

Reading Read(const Caller& caller, const File& file) { return caller.read(file.jpeg, file.width, file.height); }

imaging::EmptyProgression Gray(unsigned width, unsigned height) { return {.width = width, .height = height}; }
imaging::EmptyProgression Colour420(unsigned width, unsigned height) {
  return {.width = width, .height = height, .components = 3, .subsampled = true};
}
imaging::EmptyProgression Baseline(imaging::EmptyProgression frame) {
  frame.baseline = true;
  return frame;
}
imaging::EmptyProgression WithScans(imaging::EmptyProgression frame, std::vector<imaging::EmptyScan> scans) {
  frame.scans = std::move(scans);
  return frame;
}

// The most scans the forms may spend on the luma: 13 bands of 14 scans in
// a colour frame, 4 in a gray one; the whole band refined all the rest.
imaging::EmptyProgression Banded(imaging::EmptyProgression frame) {
  return imaging::BandedRefinements(frame, frame.components == 1 ? 4 : 13);
}
imaging::EmptyProgression Repeated(imaging::EmptyProgression frame) {
  return imaging::RepeatedRefinements(frame, frame.components == 1 ? 62 : 188);
}

// Gray 64 x 48: 48 blocks. Colour 64 x 48 at 4:2:0: 48 luma blocks and 12
// of each chroma component, 72 in the MCUs of a scan of all three.
constexpr std::uint64_t kGrayBlocks = 48;
constexpr std::uint64_t kLumaBlocks = 48;
constexpr std::uint64_t kColourBlocks = 72;

// A first scan costs a pass over its blocks; a refinement of an AC band
// tests the band in every block, after reaching its coefficients.
TEST(JpegWorkTest, EachScanCountsItsBlocksAndTheBandItRefines) {
  struct Case {
    const char* name;
    imaging::EmptyProgression frame;
    std::uint64_t work;
  };
  const Case cases[] = {
      {"baseline", WithScans(Baseline(Gray(64, 48)), {{.first = 0, .bandStart = 0, .bandEnd = 63}}), kGrayBlocks},
      {"DC, then the AC band sent and refined",
       WithScans(Gray(64, 48), {{.first = 0, .bandStart = 0, .bandEnd = 0},
                                {.first = 0, .bandStart = 1, .bandEnd = 63, .low = 1},
                                {.first = 0, .bandStart = 1, .bandEnd = 63, .high = 1, .low = 0}}),
       kGrayBlocks + kGrayBlocks + kGrayBlocks * (kJpegBlockReach + 63)},
      {"a narrow band sent and refined twice",
       WithScans(Gray(64, 48), {{.first = 0, .bandStart = 0, .bandEnd = 0},
                                {.first = 0, .bandStart = 5, .bandEnd = 9, .low = 2},
                                {.first = 0, .bandStart = 5, .bandEnd = 9, .high = 2, .low = 1},
                                {.first = 0, .bandStart = 5, .bandEnd = 9, .high = 1, .low = 0}}),
       2 * kGrayBlocks + 2 * kGrayBlocks * (kJpegBlockReach + 5)},
      {"colour: the DC of all three, the luma's band sent and refined",
       WithScans(Colour420(64, 48), {{.first = 0, .count = 3, .bandStart = 0, .bandEnd = 0},
                                     {.first = 0, .bandStart = 1, .bandEnd = 63, .low = 1},
                                     {.first = 0, .bandStart = 1, .bandEnd = 63, .high = 1, .low = 0}}),
       kColourBlocks + kLumaBlocks + kLumaBlocks * (kJpegBlockReach + 63)},
  };
  for (const Case& c : cases) {
    for (const Caller& caller : kCallers) {
      SCOPED_TRACE(std::string(c.name) + ", " + caller.name);
      const Reading reading = Read(caller, Of(c.frame));
      EXPECT_TRUE(reading.taken);
      EXPECT_EQ(reading.work.scans, std::ssize(c.frame.scans));
      EXPECT_EQ(reading.work.spent, c.work);
    }
  }
}

// A refinement scan of a dozen bytes makes libjpeg test its band in every
// block of the frame: a valid progression that refines every luma
// coefficient 13 times, or one that refines the whole band over and over,
// would cost many times an honest progressive decode within the scans a
// frame may hold. Whatever the reader lets libjpeg decode of them stays
// within a few times the honest file's work.
TEST(JpegWorkTest, CraftedProgressionsDoAtMostAFewTimesTheWorkOfAnHonestProgressiveDecode) {
  struct Case {
    const char* name;
    imaging::EmptyProgression frame;
  };
  const Case cases[] = {
      {"banded refinements, colour 640 x 480", Banded(Colour420(640, 480))},
      {"banded refinements, colour 1920 x 1080", Banded(Colour420(1920, 1080))},
      {"banded refinements, gray 640 x 480", Banded(Gray(640, 480))},
      {"a band refined over and over, colour 640 x 480", Repeated(Colour420(640, 480))},
      {"a band refined over and over, colour 1920 x 1080", Repeated(Colour420(1920, 1080))},
      {"a band refined over and over, gray 640 x 480", Repeated(Gray(640, 480))},
  };
  for (const Case& c : cases) {
    const Bytes honest = imaging::EncodeJpeg(imaging::CameraPicture(c.frame.width, c.frame.height, c.frame.components),
                                             c.frame.width, c.frame.height, c.frame.components, {.progressive = true});
    for (const Caller& caller : kCallers) {
      SCOPED_TRACE(std::string(c.name) + ", " + caller.name);
      const Reading reference = caller.read(honest, c.frame.width, c.frame.height);
      ASSERT_TRUE(reference.taken);
      EXPECT_LE(Read(caller, Of(c.frame)).work.spent, kJpegHonestWorkMultiple * reference.work.spent);
    }
  }
}

// libjpeg reads every scan of a progressive frame before its first row.
// The scans and their work are counted over the bytes as the first scan
// begins: a frame past either limit is refused before libjpeg goes on to
// decode any scan, rather than once it reaches the scan that passes it.
TEST(JpegWorkTest, AFramePastALimitIsRefusedBeforeLibjpegDecodesAnyScan) {
  struct Case {
    const char* name;
    File file;
    JpegOutcome outcome;
  };
  const Case cases[] = {
      {"gray 1024 x 1024, 5,001 scans", Of(imaging::EmptyScanFrame{.width = 1024, .height = 1024, .acScans = 5000}),
       JpegOutcome::kTooManyScans},
      {"colour 640 x 480, 301 scans",
       Of(imaging::EmptyScanFrame{.width = 640, .height = 480, .components = 3, .acScans = 100}),
       JpegOutcome::kTooManyScans},
      {"banded refinements, colour 640 x 480", Of(Banded(Colour420(640, 480))), JpegOutcome::kTooMuchWork},
      {"a band refined over and over, gray 640 x 480", Of(Repeated(Gray(640, 480))), JpegOutcome::kTooMuchWork},
  };
  for (const Case& c : cases) {
    for (const Caller& caller : kCallers) {
      SCOPED_TRACE(std::string(c.name) + ", " + caller.name);
      const Reading reading = Read(caller, c.file);
      EXPECT_FALSE(reading.taken);
      EXPECT_EQ(reading.outcome.value_or(c.outcome), c.outcome);
      EXPECT_EQ(reading.work.scans, 0);
      EXPECT_EQ(reading.work.spent, 0u);
    }
  }
}

// libjpeg warns of a bogus progression as the scan begins and decodes it
// all the same; the reader lets it go no further.
TEST(JpegWorkTest, ABogusProgressionIsRefusedAtItsFirstWarning) {
  struct Case {
    const char* name;
    imaging::EmptyProgression frame;
    // The scans decoded before the one warned of.
    int scansBefore;
  };
  const Case cases[] = {
      {"the band refined twice from the same bit", imaging::RepeatedRefinements(Gray(64, 48), 2), 3},
      {"an AC scan before the DC scan",
       WithScans(Gray(64, 48), {{.first = 0, .bandStart = 1, .bandEnd = 63}, {.first = 0, .bandStart = 0, .bandEnd = 0}}),
       0},
      {"the band refined from a bit it was not sent to",
       WithScans(Colour420(64, 48), {{.first = 0, .count = 3, .bandStart = 0, .bandEnd = 0},
                                     {.first = 0, .bandStart = 1, .bandEnd = 63, .low = 2},
                                     {.first = 0, .bandStart = 1, .bandEnd = 63, .high = 1, .low = 0}}),
       2},
  };
  for (const Case& c : cases) {
    for (const Caller& caller : kCallers) {
      SCOPED_TRACE(std::string(c.name) + ", " + caller.name);
      const Reading reading = Read(caller, Of(c.frame));
      EXPECT_FALSE(reading.taken);
      EXPECT_EQ(reading.outcome.value_or(JpegOutcome::kBogusProgression), JpegOutcome::kBogusProgression);
      EXPECT_EQ(reading.work.scans, c.scansBefore);
    }
  }
}

// Files as libjpeg writes them, from a few pixels to a 4K frame (a
// progressive one of that size is near the converter's memory for
// coefficients), read by both callers.
TEST(JpegWorkTest, HonestFilesOfEveryKindAreRead) {
  struct Case {
    unsigned width;
    unsigned height;
    unsigned components;
    imaging::JpegEncoding encoding;
  };
  const Case cases[] = {
      {1, 1, 3, {.progressive = true}},
      {37, 23, 3, {}},
      {37, 23, 3, {.progressive = true}},
      {37, 23, 1, {.progressive = true}},
      {640, 480, 3, {.progressive = true, .arithmetic = true}},
      {640, 480, 1, {.arithmetic = true}},
      {1920, 1080, 1, {.progressive = true}},
      {3840, 2160, 3, {}},
      {3840, 2160, 3, {.progressive = true}},
  };
  for (const Case& c : cases) {
    const Bytes jpeg = imaging::EncodeJpeg(imaging::CameraPicture(c.width, c.height, c.components), c.width,
                                           c.height, c.components, c.encoding);
    for (const Caller& caller : kCallers) {
      SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.components << " components, "
                                      << (c.encoding.progressive ? "progressive" : "sequential")
                                      << (c.encoding.arithmetic ? ", arithmetic" : "") << ", " << caller.name);
      EXPECT_TRUE(caller.read(jpeg, c.width, c.height).taken);
    }
  }
}

}  // namespace
