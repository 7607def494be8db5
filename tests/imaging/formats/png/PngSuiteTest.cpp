// The PNG reader against the PNG conformance suite: every colour type, bit
// depth and interlacing, held against the suite's text dumps of the pixels.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "imaging/formats/CodecTestSupport.h"
#include "formats/png/PngCodec.h"

namespace {

using codectest::Bytes;
using codectest::Owned;
using Rgba16 = std::array<std::uint32_t, 4>;

// The pixels of an .sng dump; samples below 8 bits appear scaled to 8 bits
// except palette indices.
struct SngImage {
  NUInt width = 0;
  NUInt height = 0;
  NUInt bitDepth = 0;
  std::string colorType;
  std::vector<std::array<NByte, 3>> palette;
  std::vector<Bytes> rows;
};

// Keeps the hex digits and pairs them in order, so the grouping in the dump does not matter: "00ff
// 1f" and "00 ff 1f" both give 00, FF, 1F. A single digit left at the end is dropped.
Bytes HexBytes(const std::string& line) {
  Bytes bytes;
  std::string digits;
  for (char c : line) {
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<NByte>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// Reads line by line, with two flags for the section the line is in. The header and section lines
// are tested before the contents, since inside the pixel section whatever is left over becomes a
// row. A file that cannot be opened gives an empty image.
SngImage ParseSng(const std::filesystem::path& path) {
  std::ifstream file(path);
  SngImage sng;
  std::string line;
  bool inPalette = false;
  bool inPixels = false;
  while (std::getline(file, line)) {
    unsigned width = 0, height = 0, depth = 0, red = 0, green = 0, blue = 0;
    if (std::sscanf(line.c_str(), " width: %u; height: %u; bitdepth: %u;", &width, &height,
                    &depth) == 3) {
      sng = SngImage{width, height, depth, "", {}, {}};
    } else if (line.starts_with("    using ")) {
      // The prefix is 10 characters long, so "    using color palette;" has its semicolon at 23
      // and yields the 13 characters "color palette".
      sng.colorType = line.substr(10, line.find(';') - 10);
    } else if (line.starts_with("PLTE {")) {
      inPalette = true;
    } else if (line.starts_with("    pixels hex")) {
      inPixels = true;
    } else if (line.starts_with("}")) {
      // Has to come before the pixel branch, or the closing brace would be added as an empty row.
      inPalette = inPixels = false;
    } else if (inPalette && std::sscanf(line.c_str(), " (%u,%u,%u)", &red, &green, &blue) == 3) {
      sng.palette.push_back(
          {static_cast<NByte>(red), static_cast<NByte>(green), static_cast<NByte>(blue)});
    } else if (inPixels) {
      sng.rows.push_back(HexBytes(line));
    }
  }
  return sng;
}

// Sample x of a row of packed samples of the given width, most significant
// first, as PNG packs them.
std::uint32_t PackedSample(const NByte* row, NUInt x, NUInt bits) {
  if (bits == 16) return std::uint32_t{row[2 * x]} << 8 | row[2 * x + 1];
  const NUInt bit = x * bits;
  // For 2-bit samples and x = 5, bit is 10: byte 1, shifted right by 8 - 2 - 2 = 4 and masked with
  // 3, which is the second sample from the top of that byte.
  return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// Scales so that the largest sample becomes 65535: 2 of 2 bits gives 2 * 65535 / 3 = 43690. The
// division is exact for 1, 2, 4, 8 and 16 bits, and the largest product, 65535 * 65535, still fits
// in 32 bits.
std::uint32_t To16Bits(std::uint32_t value, NUInt bits) {
  return value * 65535u / ((1u << bits) - 1);
}

// The number of channels picks the meaning: gray, gray with alpha, colour, colour with alpha.
// Where alpha is absent the pixel is opaque, 65535. Any other count lands in the last case, which
// reads four values.
Rgba16 FromChannels(const std::vector<std::uint32_t>& c) {
  switch (c.size()) {
    case 1: return {c[0], c[0], c[0], 65535};
    case 2: return {c[0], c[0], c[0], c[1]};
    case 3: return {c[0], c[1], c[2], 65535};
    default: return {c[0], c[1], c[2], c[3]};
  }
}

// Brings the dump to 16-bit RGBA, row after row from the top, in the same order as ImagePixels, so
// that the two lists can be compared directly.
std::vector<Rgba16> SngPixels(const SngImage& sng) {
  std::vector<Rgba16> pixels;
  const bool indexed = sng.colorType == "color palette";
  // A colour type not named here counts as four channels.
  const NUInt channels = indexed                              ? 1
                         : sng.colorType == "grayscale"       ? 1
                         : sng.colorType == "grayscale alpha" ? 2
                         : sng.colorType == "color"           ? 3
                                                              : 4;
  for (const Bytes& row : sng.rows) {
    for (NUInt x = 0; x < sng.width; ++x) {
      if (indexed) {
        // at() throws on an index past the palette, so a faulty dump fails the test instead of
        // reading stray memory.
        const auto& entry = sng.palette.at(PackedSample(row.data(), x, sng.bitDepth));
        // Palette entries are 8 bits whatever the index depth, so they are widened by 257 and not
        // through sng.bitDepth: 128 becomes 32896, and 255 becomes 65535, as To16Bits gives for 8
        // bits.
        pixels.push_back(FromChannels({entry[0] * 257u, entry[1] * 257u, entry[2] * 257u}));
        continue;
      }
      std::vector<std::uint32_t> c;
      for (NUInt i = 0; i < channels; ++i) {
        c.push_back(
            To16Bits(PackedSample(row.data(), x * channels + i, sng.bitDepth), sng.bitDepth));
      }
      pixels.push_back(FromChannels(c));
    }
  }
  return pixels;
}

// The counterpart of SngPixels for a decoded image. Sample width and channel count come from the
// image's own pixel format, not from the dump, so a wrong format shows up as wrong pixels.
std::vector<Rgba16> ImagePixels(const NImage& image) {
  const nraster::PixelFormatFields f = nraster::FieldsOf(image);
  const NUInt bits = f.IsIndexed() ? f.IndexBits() : f.BitsPerSample();
  std::vector<Rgba16> pixels;
  for (NUInt y = 0; y < image.height; ++y) {
    const NByte* row = nraster::RowOf(image, 0, y);
    for (NUInt x = 0; x < image.width; ++x) {
      if (f.IsIndexed()) {
        // The palette is read as three bytes an entry with no gaps, so index 5 starts at byte 15.
        // Nothing checks the index against the palette's length here.
        const auto* entry =
            static_cast<const NByte*>(image.palette) + 3 * PackedSample(row, x, bits);
        pixels.push_back(FromChannels({entry[0] * 257u, entry[1] * 257u, entry[2] * 257u}));
        continue;
      }
      std::vector<std::uint32_t> c;
      for (NUInt i = 0; i < f.channelCount; ++i) {
        const NUInt index = x * f.channelCount + i;
        // 16-bit samples are stored little-endian.
        const std::uint32_t value = bits == 16
                                        ? std::uint32_t{row[2 * index + 1]} << 8 | row[2 * index]
                                        : PackedSample(row, index, bits);
        c.push_back(To16Bits(value, bits));
      }
      pixels.push_back(FromChannels(c));
    }
  }
  return pixels;
}

const char* const kSuiteFolder = "formats/pngsuite";

// Called while the tests are being registered, before any of them can skip. Without the folder it
// returns one placeholder name, so that one test exists to report the skip.
std::vector<std::string> SuiteNames() {
  std::vector<std::string> names;
  const auto folder = codectest::SharedDataPath(kSuiteFolder);
  if (!std::filesystem::exists(folder)) return {"missing"};
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".sng") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the order of the tests the same between runs and
  // machines.
  std::sort(names.begin(), names.end());
  return names;
}

class PngSuiteTest : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteTest, DecodesThePixelsOfTheDump) {
  SKIP_WITHOUT_SHARED_DATA(kSuiteFolder);
  const auto folder = codectest::SharedDataPath(kSuiteFolder);
  const Bytes file = codectest::ReadFileBytes(folder / (GetParam() + ".png"));
  const SngImage sng = ParseSng(folder / (GetParam() + ".sng"));
  // Checks the dump before the codec: SngPixels goes by the rows it finds, not by the height in
  // the header.
  ASSERT_EQ(sng.rows.size(), sng.height);
  Owned stream;
  Owned image;
  ASSERT_EQ(nraster::PngReadImage(codectest::ReadStreamOver(file, stream), image.Out()), N_OK);
  const NImage& decoded = codectest::ImageOf(image);
  // The pixel lists are flat and carry no row length, so a 2 by 8 image could equal a 4 by 4 one.
  // The sizes are therefore compared on their own.
  ASSERT_EQ(decoded.width, sng.width);
  ASSERT_EQ(decoded.height, sng.height);
  EXPECT_EQ(ImagePixels(decoded), SngPixels(sng));
}

INSTANTIATE_TEST_SUITE_P(Suite, PngSuiteTest, testing::ValuesIn(SuiteNames()),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so hyphens from file names are replaced.
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

struct FormatCase {
  const char* file;
  NPixelFormat pixelFormat;
};

// Checks the pixel format value and the horizontal resolution only; the pixels are left to
// PngSuiteTest.
TEST(PngSuiteFormatTest, EachColourTypeAndDepthGivesItsPixelFormat) {
  SKIP_WITHOUT_SHARED_DATA(kSuiteFolder);
  const FormatCase cases[] = {
      {"basn0g01", 0x1001},    {"basn0g02", 0x101001},  {"basn0g04", 0x201001},
      {"basn0g08", 0x301001},  {"basn0g16", 0x401001},  {"basn2c08", 0x303003},
      {"basn2c16", 0x403003},  {"basn3p01", 0x1303003}, {"basn3p02", 0x2303003},
      {"basn3p04", 0x3303003}, {"basn3p08", 0x4303003}, {"basn4a08", 0x302101},
      {"basn4a16", 0x402101},  {"basn6a08", 0x304103},  {"basn6a16", 0x404103},
  };
  for (const FormatCase& c : cases) {
    const Bytes file = codectest::ReadFileBytes(codectest::SharedDataPath(kSuiteFolder) /
                                                (std::string(c.file) + ".png"));
    Owned stream;
    Owned image;
    // A file that does not decode ends the whole test, as there is no image to look at; a wrong
    // format below is recorded and the loop goes on.
    ASSERT_EQ(nraster::PngReadImage(codectest::ReadStreamOver(file, stream), image.Out()), N_OK)
        << c.file;
    EXPECT_EQ(codectest::ImageOf(image).pixelFormat, c.pixelFormat) << c.file;
    EXPECT_EQ(codectest::ImageOf(image).horzResolution, 0.0f) << c.file;
  }
}

}  // namespace
