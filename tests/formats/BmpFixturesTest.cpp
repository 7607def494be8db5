// Fixtures of every header kind, depth, RLE mode and mask layout decode to
// the pixels of their references (see tools/fixtures/make-bmp-fixtures.sh).
#include <filesystem>

#include "BmpTestSupport.h"

namespace bmptest {
namespace {

// The parameter is a fixture's base name without extension; the bitmap and its reference share it.
class BmpFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(BmpFixture, DecodesToTheReferencePixels) {
  const std::string name = GetParam();
  const Bytes bytes = ReadFileBytes(FixturePath(name + ".bmp"));
  ASSERT_FALSE(bytes.empty()) << name;
  const std::string ppm = FixturePath(name + ".ppm");
  // A .ppm reference is preferred; the .pam is read only when there is none, as PPM has no room
  // for an alpha channel.
  const Samples reference =
      ReadNetpbm(std::filesystem::exists(ppm) ? ppm : FixturePath(name + ".pam"));
  NResult result = N_OK;
  const ImagePtr image = Load(bytes, result);
  ASSERT_EQ(result, N_OK) << name;
  const Samples decoded = SamplesOf(image.get());
  // Shape and sample range are settled first, because the flat value lists compare meaningfully
  // only when these agree.
  ASSERT_EQ(decoded.width, reference.width);
  ASSERT_EQ(decoded.height, reference.height);
  ASSERT_EQ(decoded.channels, reference.channels);
  ASSERT_EQ(decoded.maxValue, reference.maxValue);
  std::vector<NUInt> expected = reference.values;
  // Files keep alpha; images read from them hold its complement.
  if (reference.channels == 4) {
    // Alpha is every fourth sample, starting at index 3. With a maximum of 255, a stored 255
    // becomes 0 and a stored 200 becomes 55; colour samples stay as they are.
    for (std::size_t i = 3; i < expected.size(); i += 4)
      expected[i] = reference.maxValue - expected[i];
  }
  EXPECT_EQ(decoded.values, expected) << name;
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpFixture,
                         ::testing::Values("win-1bit", "win-4bit", "win-8bit", "win-24bit",
                                           "os2v1-8bit", "os2v1-24bit", "rle8", "rle4",
                                           "os2v2-rle24", "v5-rgb565", "v5-rgb555", "v5-24bit",
                                           "v5-argb32", "v4-argb32", "v5-32bit-rows",
                                           "os2v2-64-8bit", "os2v2-100-4bit", "os2v2-16-1bit",
                                           "info56-8bit", "info56-argb4444", "topdown-24bit",
                                           "bitfields-101010", "bitfields-no-blue"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores here, so
                           // win-1bit becomes win_1bit. Names must still differ after the
                           // replacement.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// The pixel comparison does not look at the format chosen, so it is checked here: palette depths
// stay indexed, 5 and 6 bit masks widen to RGB24, and 10 bit masks need RGB48.
TEST(BmpFixtureFormats, PixelFormatsByDepthAndMasks) {
  const struct {
    const char* name;
    NPixelFormat pixelFormat;
  } kCases[] = {
      {"win-1bit", NPF_INDEXED1},     {"win-4bit", NPF_INDEXED4},      {"win-8bit", NPF_INDEXED8},
      {"win-24bit", NPF_RGB24},       {"v5-rgb565", NPF_RGB24},        {"v5-32bit-rows", NPF_RGB24},
      {"v4-argb32", NPF_RGB32_ALPHA}, {"bitfields-101010", NPF_RGB48},
  };
  for (const auto& c : kCases) {
    NResult result = N_OK;
    const ImagePtr image = Load(ReadFileBytes(FixturePath(std::string(c.name) + ".bmp")), result);
    ASSERT_EQ(result, N_OK) << c.name;
    EXPECT_EQ(nraster::ImageOf(image.get()).pixelFormat, c.pixelFormat) << c.name;
  }
}

// Real files from elsewhere: they must decode, at the size of their PNG
// renderings (the pixels are compared once a PNG reader is at hand).
TEST(BmpSharedFiles, DecodeAtTheSizeOfTheirRenderings) {
  const std::filesystem::path folder = "/work/shared/data/formats/bmp";
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << folder << " is missing";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The comparison is case-sensitive, so a file ending in .BMP is passed over and not counted.
    if (entry.path().extension() != ".bmp") continue;
    ++files;
    NResult result = N_OK;
    const ImagePtr image = Load(ReadFileBytes(entry.path()), result);
    ASSERT_EQ(result, N_OK) << entry.path();
    std::filesystem::path png = entry.path();
    // replace_extension changes png itself, so the message below names the rendering and not the
    // bitmap.
    const Bytes rendering = ReadFileBytes(png.replace_extension(".png"));
    // A PNG starts with an 8 byte signature, then the header chunk's 4 byte length and 4 byte
    // type. Width therefore sits at offset 16 and height at 20, and 24 bytes cover both.
    ASSERT_GE(rendering.size(), 24u) << png;
    const auto bigEndian = [&](std::size_t at) {
      // PNG stores its integers with the highest byte first: 0, 0, 1, 64 reads as 256 + 64 = 320.
      // Widening to NUInt before the shift keeps a high top byte out of the sign bit of an int.
      return NUInt{rendering[at]} << 24 | NUInt{rendering[at + 1]} << 16 |
             NUInt{rendering[at + 2]} << 8 | rendering[at + 3];
    };
    EXPECT_EQ(nraster::ImageOf(image.get()).width, bigEndian(16)) << entry.path();
    EXPECT_EQ(nraster::ImageOf(image.get()).height, bigEndian(20)) << entry.path();
  }
  // Without this, a folder holding no bitmaps would pass with nothing checked.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bmptest
