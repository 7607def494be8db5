// WSQ files written by a conformant encoder decode to the pixels a
// reference decoder gives for them, within the one grey level the standard
// allows.
#include <cstdlib>
#include <filesystem>

#include "Wsq.h"
#include "imaging/formats/CodecTestSupport.h"
#include "imaging/formats/png/PngReference.h"

namespace {

using codectest::Bytes;
using codectest::Owned;

// Walks the directory once and compares each .wsq file with the .png of the same stem. An ASSERT
// ends the test at the first bad file, while a pixel mismatch is only recorded and the walk goes
// on.
TEST(WsqInteropTest, ReferenceFilesDecodeWithinOneGreyLevelOfTheirReferencePixels) {
  SKIP_WITHOUT_SHARED_DATA("formats/wsq");
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(codectest::SharedDataPath("formats/wsq"))) {
    if (entry.path().extension() != ".wsq") continue;
    const std::string name = entry.path().filename().string();
    // A copy, because replace_extension below changes the path in place and entry.path() is const.
    std::filesystem::path pixels = entry.path();
    const Bytes file = codectest::ReadFileBytes(entry.path());
    const codectest::RawPng reference =
        codectest::DecodeWithLibpng(codectest::ReadFileBytes(pixels.replace_extension(".png")));
    // The comparison reads one byte per pixel from the reference rows, which holds only at 8 bits.
    ASSERT_EQ(reference.bitDepth, 8) << name;
    Owned image;
    ASSERT_EQ(WsqLoadImageFromMemory(file.data(), file.size(), image.Out()), N_OK) << name;
    const NImage& decoded = codectest::ImageOf(image);
    ASSERT_EQ(decoded.width, reference.width) << name;
    ASSERT_EQ(decoded.height, reference.height) << name;
    int worst = 0;
    for (NUInt y = 0; y < decoded.height; ++y) {
      const NByte* row = nraster::RowOf(decoded, 0, y);
      for (NUInt x = 0; x < decoded.width; ++x) {
        // Both operands promote to int before the subtraction, so 3 - 5 gives -2 and not a wrapped
        // 254.
        worst = std::max(worst, std::abs(row[x] - reference.rows[y][x]));
      }
    }
    EXPECT_LE(worst, 1) << name;
    ++files;
  }
  // Without this, a directory with no .wsq file would pass having compared nothing.
  EXPECT_GT(files, 0) << "no WSQ file in the shared data";
}

}  // namespace
