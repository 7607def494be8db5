// WSQ files written by a conformant encoder decode to the pixels a
// reference decoder gives for them, within one grey level.
#include <cstdlib>

#include "CodecTestSupport.h"
#include "PngReference.h"
#include "Wsq.h"

namespace {

using codectest::Bytes;
using codectest::Owned;

// Each name stands for a pair of files, the WSQ input and a PNG with the expected pixels.
TEST(WsqInteropTest, ReferenceFilesDecodeWithinOneGreyLevelOfTheirReferencePixels) {
  SKIP_WITHOUT_SHARED_DATA("formats/wsq");
  const std::string names[] = {"fp-1", "fp-2",  "fp-3",  "fp-4",  "fp-5",  "fp-6",  "fp-7",  "fp-8",
                               "fp-9", "fp-10", "fp-11", "fp-12", "fp-13", "fp-14", "sample"};
  for (const std::string& name : names) {
    const Bytes file =
        codectest::ReadFileBytes(codectest::SharedDataPath("formats/wsq/" + name + ".wsq"));
    const codectest::RawPng reference = codectest::DecodeWithLibpng(
        codectest::ReadFileBytes(codectest::SharedDataPath("formats/wsq/" + name + ".png")));
    Owned image;
    ASSERT_EQ(WsqLoadImageFromMemory(file.data(), file.size(), image.Out()), N_OK) << name;
    const NImage& decoded = codectest::ImageOf(image);
    // The sizes must agree before the pixel loop, which indexes the reference rows with the
    // decoded width and height.
    ASSERT_EQ(decoded.width, reference.width) << name;
    ASSERT_EQ(decoded.height, reference.height) << name;
    int worst = 0;
    long differing = 0;
    for (NUInt y = 0; y < decoded.height; ++y) {
      const NByte* row = nraster::RowOf(decoded, 0, y);
      for (NUInt x = 0; x < decoded.width; ++x) {
        // The subtraction is done in int, so 100 against 101 gives -1 and then 1 instead of
        // wrapping to 255.
        const int difference = std::abs(row[x] - reference.rows[y][x]);
        worst = std::max(worst, difference);
        differing += difference != 0;
      }
    }
    // Only the largest difference decides. The number of differing pixels is there for the
    // message, since many pixels may be off by one without failing.
    EXPECT_LE(worst, 1) << name << ": " << differing << " pixels differ";
    std::printf("%s: worst %d, %ld differ, res %g\n", name.c_str(), worst, differing,
                decoded.horzResolution);
  }
}

}  // namespace
