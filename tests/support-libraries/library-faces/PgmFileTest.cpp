/*
 * Feeds hand-written binary gray maps to the parser as bytes in memory and compares size and
 * pixels, then checks that malformed images and an unreadable path end in a std::runtime_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "libraryfaces/PgmFile.h"

namespace faceroad {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PgmFile, ReadsAWholeBinaryGrayMap) {
  const struct {
    const char* name;
    // Built from a literal, which ends at its first zero byte: a case with a zero pixel would need
    // an explicit length.
    std::string bytes;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> pixels;
  } cases[] = {
      {"plain", "P5 2 2 255\n\x01\x02\x03\x04", 2, 2, {1, 2, 3, 4}},
      {"comments and blank lines",
       "P5\n# made by hand\n3\n# rows\n 1\r\n255\n\x0a\x20\x0d",
       3,
       1,
       {10, 32, 13}},
      {"a pixel the size of a blank right after the header", "P5 1 1 15 \n", 1, 1, {'\n'}},
      {"bytes past the pixels are ignored", "P5 1 1 255\n\x07trailing", 1, 1, {7}},
  };
  // Exactly one blank separates the largest value from the pixels. In "P5 1 1 15 \n" the space is
  // that blank and the newline is the pixel, 10, returned unscaled although the largest value is
  // 15.
  for (const auto& c : cases) {
    const GrayPixels image = ParsePgm(Bytes(c.bytes));
    EXPECT_EQ(image.width, c.width) << c.name;
    EXPECT_EQ(image.height, c.height) << c.name;
    EXPECT_EQ(image.pixels, c.pixels) << c.name;
  }
}

TEST(PgmFile, RefusesWhatIsNotAWholeImage) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text gray map", "P2 1 1 255\n7"},
      {"header cut short", "P5 2 2"},
      {"fewer pixels than the header says", "P5 2 2 255\n\x01\x02\x03"},
      {"zero width", "P5 0 2 255\n"},
      {"sixteen-bit samples", "P5 1 1 65535\n\x01\x02"},
      {"no largest value", "P5 1 1 0\n\x01"},
      {"a side past 65535", "P5 65536 1 255\n"},
      {"a number that never ends", "P5 1 1 25599999999999999999999999"},
      {"a letter for a number", "P5 x 1 255\n\x01"},
  };
  // Zero width needs a check of its own, since 0 x 2 pixels are never too few. The sixteen-bit
  // case holds its whole two-byte sample, so it is the depth that is refused, not the length.
  for (const auto& c : cases) {
    EXPECT_THROW(ParsePgm(Bytes(c.bytes)), std::runtime_error) << c.name;
  }
}

TEST(PgmFile, AFileThatCannotBeReadIsRefused) {
  EXPECT_THROW(ReadPgmFile("/nonexistent/face.pgm"), std::runtime_error);
}

}  // namespace
}  // namespace faceroad
