// The synthetic cameras' JPEG photos keep the rules of every JPEG reader: a
// photo decodes up to the scans a JPEG frame may hold and is refused past
// them, and a photo larger than its bytes can code is refused, each before
// the work it is refused for; a camera reads its photos as it starts, so a
// small photo could otherwise hold up every capture start for seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <span>
#include <vector>

#include "bytes/JpegScanLimit.h"
#include "imaging/EmptyScanJpeg.h"
#include "platform/dshow/FencedBytes.h"
#include "sources/synthetic/PhotoFiles.h"
#include "support/TempDirectory.h"

namespace {

using platform::dshow::sources::synthetic::Canvas;
using platform::dshow::sources::synthetic::ReadJpegPhoto;
using platform::dshow::sources::synthetic::ReadPhoto;
using testsupport::FencedBytes;
using testsupport::ScanDataOffset;

constexpr unsigned kMost = nbase::kJpegScansPerComponent;

TEST(PhotoFilesTest, JpegPhotosDecodeUpToTheScanLimitAndAreRefusedPastIt) {
  struct Case {
    const char* name;
    imaging::EmptyScanFrame frame;
    bool decodes;
  };
  const Case cases[] = {
      {"gray, 64 scans", {.width = 64, .height = 48, .acScans = kMost - 1}, true},
      {"gray, 65 scans", {.width = 64, .height = 48, .acScans = kMost}, false},
      {"colour, 190 scans", {.width = 640, .height = 480, .components = 3, .acScans = kMost - 1}, true},
      {"colour, 193 scans", {.width = 640, .height = 480, .components = 3, .acScans = kMost}, false},
      // 108 KB: before the limit, 3 to 11 seconds at every capture start.
      {"gray 2896 x 2896, 4,001 scans", {.width = 2896, .height = 2896, .acScans = 4000}, false},
      // 518 bytes claiming 3 million blocks.
      {"colour 8192 x 8192, three empty scans",
       {.width = 8192, .height = 8192, .components = 3, .dcScan = false, .acScans = 1},
       false},
  };
  const testsupport::TempDirectory folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> jpeg = imaging::EmptyScanJpeg(c.frame);
    const std::string path = folder.Path("photo.jpg");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::ssize(jpeg));
    const std::optional<Canvas> photo = ReadPhoto(path);
    ASSERT_EQ(photo.has_value(), c.decodes);
    if (!photo) continue;
    EXPECT_EQ(photo->width, c.frame.width);
    EXPECT_EQ(photo->height, c.frame.height);
    EXPECT_TRUE(std::all_of(photo->pixels.begin(), photo->pixels.end(), [](BYTE b) { return b == 128; }));
  }
}

// Files an encoder wrote, a progressive one of ten scans with tables
// between them among them, read as they are.
TEST(PhotoFilesTest, EncodedPhotosOfEveryKindRead) {
  struct Case {
    const char* file;
    std::int64_t width;
    std::int64_t height;
  };
  for (const Case& c : {Case{"progressive-420.jpg", 37, 23}, Case{"baseline-420.jpg", 37, 23},
                        Case{"baseline-444.jpg", 37, 23}, Case{"gray.jpg", 37, 23}}) {
    SCOPED_TRACE(c.file);
    const std::optional<Canvas> photo = ReadPhoto(std::string(GLIMRA_JPEG_FIXTURES) + "/" + c.file);
    ASSERT_TRUE(photo.has_value());
    EXPECT_EQ(photo->width, c.width);
    EXPECT_EQ(photo->height, c.height);
  }
}

// A check made once the scans are read would refuse the same photos after
// the work of all their scans. With the bytes from the refused scan's data
// on out of reach, a reader that went on would fault.
TEST(PhotoFilesTest, AJpegPhotoIsRefusedBeforeTheScansItIsRefusedFor) {
  struct Case {
    const char* name;
    imaging::EmptyScanFrame frame;
    // The scan (from 0) whose data the reader must not read.
    std::size_t fencedScan;
  };
  const std::vector<Case> cases = {
      // Refused as its 65th scan begins.
      {"gray, 201 scans", {.width = 256, .height = 256, .acScans = 200}, kMost},
      // Refused once its header is read.
      {"colour 8192 x 8192, three empty scans",
       {.width = 8192, .height = 8192, .components = 3, .dcScan = false, .acScans = 1},
       0},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool refused = true;
        for (const Case& c : cases) {
          const std::vector<std::uint8_t> jpeg = imaging::EmptyScanJpeg(c.frame);
          const FencedBytes fenced(jpeg, ScanDataOffset(jpeg, c.fencedScan));
          if (ReadJpegPhoto(std::span<const BYTE>(fenced.data(), jpeg.size()))) {
            std::fprintf(stderr, "%s: read\n", c.name);
            refused = false;
          }
        }
        std::_Exit(refused ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^$");
}

}  // namespace
