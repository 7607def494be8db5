// Fixtures of every header kind, depth, RLE mode and mask layout decode to
// the pixels of their references (see tools/generators/fixtures/make-bmp-fixtures.sh).
#include <filesystem>

#include "imaging/formats/bmp/BmpTestSupport.h"

namespace bmptest {
namespace {

// Checks decoding against references made outside the codec. Fixtures are compared sample by
// sample with a Netpbm file of the same name, some are also checked for the pixel format chosen,
// and files of a shared folder are compared by size and checksum. Each path reads the bytes,
// passes them to Load and stops on a failing code before it looks at the image.
class BmpFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(BmpFixture, DecodesToTheReferencePixels) {
  const std::string name = GetParam();
  const Bytes bytes = ReadFileBytes(FixturePath(name + ".bmp"));
  ASSERT_FALSE(bytes.empty()) << name;
  const std::string ppm = FixturePath(name + ".ppm");
  // A .ppm cannot hold alpha, so a reference with alpha is a .pam. The .pam is read when no .ppm
  // of that name exists; where both exist the .ppm wins.
  const Samples reference =
      ReadNetpbm(std::filesystem::exists(ppm) ? ppm : FixturePath(name + ".pam"));
  NResult result = N_OK;
  const ImagePtr image = Load(bytes, result);
  ASSERT_EQ(result, N_OK) << name;
  const Samples decoded = SamplesOf(image.get());
  ASSERT_EQ(decoded.width, reference.width);
  ASSERT_EQ(decoded.height, reference.height);
  ASSERT_EQ(decoded.channels, reference.channels);
  ASSERT_EQ(decoded.maxValue, reference.maxValue);
  std::vector<NUInt> expected = reference.values;
  // Files keep alpha; images read from them hold its complement.
  if (reference.channels == 4) {
    // Alpha is every fourth sample, at 3, 7, 11 and so on. With a maximum of 255, an alpha of 200
    // in the reference is expected as 55.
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
                           std::string name = info.param;
                           // Test names may not contain dashes, so "v5-24bit" runs as "v5_24bit".
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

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

// 64-bit FNV-1a of the red, green and blue samples, pixel after pixel.
std::uint64_t RgbChecksum(const Samples& samples) {
  std::uint64_t checksum = 0xCBF29CE484222325u;
  for (std::size_t i = 0; i < samples.values.size(); ++i) {
    // Skips a fourth channel, so alpha does not affect the checksum. With three or fewer channels
    // the remainder never reaches 3 and all samples count.
    if (i % samples.channels >= 3) continue;
    // A sample is mixed in whole, so one wider than a byte is still one step. The product wraps
    // modulo 2^64.
    checksum = (checksum ^ samples.values[i]) * 0x100000001B3u;
  }
  return checksum;
}

// Real files from the shared data folder decode to what netpbm makes of them,
// kept as a size and a checksum by the fixture script.
TEST(BmpSharedFiles, DecodeToTheSamePixelsAsNetpbm) {
  const std::filesystem::path folder = codectest::SharedDataPath("formats/bmp");
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << folder << " is missing";
  std::ifstream list(FixturePath("shared-files.txt"));
  std::string name;
  NUInt width = 0;
  NUInt height = 0;
  std::string checksum;
  int files = 0;
  // The checksum is read as text because it is hexadecimal; it is converted with base 16 below.
  while (list >> name >> width >> height >> checksum) {
    ++files;
    NResult result = N_OK;
    const ImagePtr image = Load(ReadFileBytes(folder / name), result);
    ASSERT_EQ(result, N_OK) << name;
    const Samples samples = SamplesOf(image.get());
    EXPECT_EQ(samples.width, width) << name;
    EXPECT_EQ(samples.height, height) << name;
    EXPECT_EQ(RgbChecksum(samples), std::stoull(checksum, nullptr, 16)) << name;
  }
  // A list that cannot be opened or parsed runs the loop zero times, which would otherwise pass.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bmptest
