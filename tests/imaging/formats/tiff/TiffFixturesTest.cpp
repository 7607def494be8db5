// The TIFF reader against libtiff on files that libtiff's own tools wrote
// (data/, made by make-fixtures.sh there): every byte order, layout,
// compression, predictor and sample type the reader supports gives the
// samples libtiff decodes; and the sample files of the shared test data
// give their renderings.
#include <string>

#include "NImageFile.h"
#include "NImageFormat.h"
#include "NImageOperations.h"
#include "Png.h"
#include "Tiff.h"
#include "imaging/formats/CodecTestSupport.h"
#include "imaging/formats/tiff/LibtiffReference.h"

namespace {

using codectest::Owned;
using imagingtest::Bytes;

// Holds the TIFF loader to two outside references: what libtiff decodes from the same file, and
// PNG renderings of the same picture. ExpectLoadMatchesLibtiff decodes a file both ways and hands
// the two results to ExpectSameSamples, which compares sizes, then rows, then palettes. The
// fixture table and the list of samples without renderings go through that pair, while the
// multi-page test moves an open image file and libtiff forward together. Samples with renderings
// are converted to a common format first. The helpers use fatal assertions, which leave the helper
// but not the calling test, so loops over files go on after a mismatch.
void ExpectSameSamples(const NImage& image, const tifftest::LibtiffImage& reference,
                       const std::string& name) {
  ASSERT_EQ(image.width, reference.width) << name;
  ASSERT_EQ(image.height, reference.height) << name;
  const nraster::PixelFormatFields fields = nraster::FieldsOf(image);
  // The reference keeps its planes one after another in a single list, so plane p, row y is at p *
  // height + y. Three planes of 10 rows need 30 entries, and this check keeps the index below
  // within the list.
  ASSERT_EQ(std::size_t{fields.PlaneCount()} * image.height, reference.rows.size()) << name;
  // The first row stands for the length of the others; front() needs at least one row, so the
  // image must not be empty.
  const std::size_t rowSize = reference.rows.front().size();
  ASSERT_EQ(fields.MinRowSize(image.width), rowSize) << name;
  for (NUInt p = 0; p < fields.PlaneCount(); ++p) {
    for (NUInt y = 0; y < image.height; ++y) {
      const NByte* row = nraster::RowOf(image, p, y);
      // Copies rowSize bytes and leaves out padding up to the stride. Comparing whole vectors also
      // fails when a reference row has another length.
      ASSERT_EQ(Bytes(row, row + rowSize), reference.rows[p * image.height + y])
          << name << " plane " << p << " row " << y;
    }
  }
  if (reference.colorMap.empty()) return;
  // Palettes keep the colour map's 16-bit samples, as red, green, blue.
  const std::size_t entries = reference.colorMap.size() / 3;
  ASSERT_EQ(image.paletteLength, entries) << name;
  // Reading 16-bit values is right for SHORT colour maps; a map of BYTE values gives 8-bit entries
  // and could not be compared this way.
  const auto* palette = static_cast<const std::uint16_t*>(image.palette);
  for (std::size_t i = 0; i < entries; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      // The reference has the reds first, then the greens, then the blues, while the palette
      // interleaves them. With 256 entries, the green of entry 5 is palette[16] against
      // colorMap[261].
      ASSERT_EQ(palette[i * 3 + c], reference.colorMap[c * entries + i]) << name << " entry " << i;
    }
  }
}

void ExpectLoadMatchesLibtiff(const std::filesystem::path& path, const std::string& name) {
  Owned image;
  ASSERT_EQ(TiffLoadImageFromFileA(path.c_str(), image.Out()), N_OK) << name;
  const tifftest::TiffHandle tif = tifftest::OpenWithLibtiff(path);
  // The handle is checked before tif.get() goes to the reader below, as a file libtiff cannot open
  // has nothing to compare.
  ASSERT_NE(tif, nullptr) << name;
  const auto reference = tifftest::ReadWithLibtiff(tif.get());
  ASSERT_TRUE(reference) << name;
  ExpectSameSamples(codectest::ImageOf(image), *reference, name);
}

struct Fixture {
  const char* name;
  NPixelFormat pixelFormat;
};

// A new row is picked up by the test's loop without further changes. Byte order and tiling leave
// the expected format alone, as the two float32 rows show, but separate planes change it.
// White-is-zero expects plain NPF_GRAY8; its reversed range has a test of its own.
constexpr Fixture kFixtures[] = {
    {"rgb8-strips-none", NPF_RGB24},
    {"rgb8-strips-lzw", NPF_RGB24},
    {"rgb8-strips-packbits", NPF_RGB24},
    {"rgb8-strips-lzw-pred2", NPF_RGB24},
    {"rgb8-rows6-none", NPF_RGB24},
    {"rgb8-tiles-none", NPF_RGB24},
    {"rgb8-tiles-lzw-be", NPF_RGB24},
    {"rgb8-planar-strips-packbits", NPF_PLANAR_RGB24},
    {"rgb8-planar-tiles-lzw-pred2", NPF_PLANAR_RGB24},
    {"rgb16-strips-lzw-pred2-be", NPF_RGB48},
    {"gray16-strips-none-be", 0x401001},
    {"gray16-tiles-packbits", 0x401001},
    {"gray8-strips-lzw", NPF_GRAY8},
    {"white-is-zero-packbits", NPF_GRAY8},
    {"gray2-none", 0x101001},
    {"gray4-lzw-be", 0x201001},
    {"bw1-packbits", NPF_GRAY1},
    {"bw1-fillorder2-lzw", NPF_GRAY1},
    // Four samples without ExtraSamples: the fourth is associated alpha.
    {"rgba8-lzw", NPF_RGB32_PREMULTIPLIED},
    // Indices with palettes of the SHORT ColorMap's 16-bit samples.
    {"palette8-lzw", 0x04403003},
    {"palette4-none-be", 0x03403003},
    {"float32-lzw-pred3", 0x521001},
    {"float32-tiles-lzw-pred3-be", 0x521001},
    {"float64-rgb-none-be", 0x623003},
    {"float64-rgb-lzw-pred3", 0x623003},
    {"int8s-none", 0x311001},
    {"int16s-lzw-pred2-be", 0x411001},
    {"int32u-packbits", 0x501001},
    {"int32s-none-be", 0x513003},
    {"int64u-lzw-pred2", 0x601001},
};

std::filesystem::path FixtureFile(const std::string& name) {
  return codectest::FixturePath("tiff", name + ".tif");
}

// Loads the file a second time for the pixel format, because the helper keeps its image to itself.
TEST(TiffFixtures, EveryFixtureGivesTheSamplesLibtiffDecodes) {
  for (const Fixture& fixture : kFixtures) {
    ExpectLoadMatchesLibtiff(FixtureFile(fixture.name), fixture.name);
    Owned image;
    ASSERT_EQ(TiffLoadImageFromFileA(FixtureFile(fixture.name).c_str(), image.Out()), N_OK);
    EXPECT_EQ(codectest::ImageOf(image).pixelFormat, fixture.pixelFormat) << fixture.name;
  }
}

// The inversion is carried by the image's range, not by its format: sample 255 is the minimum and
// 0 the maximum.
TEST(TiffFixtures, WhiteIsZeroExchangesMinimumAndMaximum) {
  Owned image;
  ASSERT_EQ(TiffLoadImageFromFileA(FixtureFile("white-is-zero-packbits").c_str(), image.Out()),
            N_OK);
  NByte minimum = 0;
  NByte maximum = 0;
  ASSERT_EQ(NImageGetMinValue(image.get(), &minimum), N_OK);
  ASSERT_EQ(NImageGetMaxValue(image.get(), &maximum), N_OK);
  EXPECT_EQ(minimum, 255);
  EXPECT_EQ(maximum, 0);
}

TEST(TiffFixtures, DeflateIsNotSupported) {
  Owned image;
  EXPECT_EQ(TiffLoadImageFromFileA(FixtureFile("gray8-deflate").c_str(), image.Out()),
            N_E_NOT_SUPPORTED);
}

// Reading moves the image file on by one directory per call, so libtiff is set to the same page
// before the samples are compared.
TEST(TiffFixtures, AnImageFileGivesEveryPageThenNone) {
  const std::filesystem::path path = FixtureFile("multipage-lzw");
  HNImageFormat format = nullptr;
  ASSERT_EQ(NImageFormatGetTiff(&format), N_OK);
  Owned file;
  ASSERT_EQ(NImageFormatOpenFileA(format, path.c_str(), file.Out()), N_OK);
  const tifftest::TiffHandle tif = tifftest::OpenWithLibtiff(path);
  const NPixelFormat pageFormats[] = {NPF_GRAY8, NPF_RGB24, NPF_GRAY1};
  for (std::size_t page = 0; page < std::size(pageFormats); ++page) {
    Owned image;
    ASSERT_EQ(NImageFileReadImage(file.get(), image.Out()), N_OK);
    // N_OK alone does not prove there was a page, because the end of the file also gives N_OK,
    // with a null image.
    ASSERT_NE(image.get(), nullptr) << "page " << page;
    EXPECT_EQ(codectest::ImageOf(image).pixelFormat, pageFormats[page]);
    ASSERT_TRUE(TIFFSetDirectory(tif.get(), static_cast<tdir_t>(page)));
    const auto reference = tifftest::ReadWithLibtiff(tif.get());
    ASSERT_TRUE(reference);
    ExpectSameSamples(codectest::ImageOf(image), *reference, "page " + std::to_string(page));
  }
  for (int i = 0; i < 2; ++i) {
    // The made-up non-null value shows that the call itself writes the null. It is a plain handle
    // because an Owned would try to release a value that is no image.
    HNImage image = reinterpret_cast<HNImage>(0x5A5A);
    ASSERT_EQ(NImageFileReadImage(file.get(), &image), N_OK);
    EXPECT_EQ(image, nullptr);
  }
  // The loads give the first page.
  Owned first;
  ASSERT_EQ(TiffLoadImageFromFileA(path.c_str(), first.Out()), N_OK);
  EXPECT_EQ(codectest::ImageOf(first).pixelFormat, NPF_GRAY8);
}

// The shared samples: those with a rendering against it, the others that
// the reader supports against libtiff; the rest use compressions it does
// not read.
HNImage ConvertedTo(NPixelFormat pixelFormat, HNImage image) {
  // Uses EXPECT because a fatal assertion cannot return from a function with a result. The caller
  // owns the new image, or gets null after a failure.
  HNImage converted = nullptr;
  EXPECT_EQ(NImageCreateFromImage(pixelFormat, 0, image, &converted), N_OK);
  return converted;
}

// Pixel formats are not compared, so both images must already be in the same one.
void ExpectSameRows(const NImage& actual, const NImage& expected, const std::string& name) {
  ASSERT_EQ(actual.width, expected.width) << name;
  ASSERT_EQ(actual.height, expected.height) << name;
  for (NUInt y = 0; y < actual.height; ++y) {
    ASSERT_EQ(codectest::RowBytes(actual, y), codectest::RowBytes(expected, y))
        << name << " row " << y;
  }
}

TEST(TiffSamples, SamplesGiveTheirRenderings) {
  SKIP_WITHOUT_SHARED_DATA("formats/tiff");
  struct Sample {
    const char* file;
    const char* rendering;
    NPixelFormat compared;
  };
  // Both black-and-white files share one rendering, so the packed and the unpacked file must also
  // agree with each other.
  const Sample samples[] = {
      {"blue-purple-pink.lzwcompressed.tiff", "blue-purple-pink.png", NPF_RGB24},
      {"bw-packbits.tiff", "bw-gopher.png", NPF_GRAY8},
      {"bw-uncompressed.tiff", "bw-gopher.png", NPF_GRAY8},
  };
  for (const Sample& sample : samples) {
    const auto folder = codectest::SharedDataPath("formats/tiff");
    Owned tiff;
    Owned png;
    ASSERT_EQ(TiffLoadImageFromFileA((folder / sample.file).c_str(), tiff.Out()), N_OK)
        << sample.file;
    ASSERT_EQ(PngLoadImageFromFileA((folder / sample.rendering).c_str(), png.Out()), N_OK);
    // Both sides go through the same conversion, since the TIFF and the PNG may load in different
    // formats.
    const Owned actual(ConvertedTo(sample.compared, tiff.get()));
    const Owned expected(ConvertedTo(sample.compared, png.get()));
    ExpectSameRows(codectest::ImageOf(actual), codectest::ImageOf(expected), sample.file);
  }
}

TEST(TiffSamples, SamplesWithoutRenderingsGiveWhatLibtiffDecodes) {
  SKIP_WITHOUT_SHARED_DATA("formats/tiff");
  for (const char* file : {"no_compress.tiff", "no_rps.tiff", "video-001-gray.tiff",
                           "video-001-gray-16bit.tiff", "video-001-uncompressed.tiff"}) {
    ExpectLoadMatchesLibtiff(codectest::SharedDataPath("formats/tiff") / file, file);
  }
}

// The code must tell an unread compression from a broken file, which would give N_E_FORMAT.
TEST(TiffSamples, OtherCompressionsAreNotSupported) {
  SKIP_WITHOUT_SHARED_DATA("formats/tiff");
  for (const char* file : {"bw-deflate.tiff", "bw-gopher_ccittGroup3.tiff",
                           "bw-gopher_ccittGroup4.tiff", "video-001.tiff",
                           "video-001-paletted.tiff", "video-001-tile-64x64.tiff"}) {
    Owned image;
    EXPECT_EQ(TiffLoadImageFromFileA((codectest::SharedDataPath("formats/tiff") / file).c_str(),
                                     image.Out()),
              N_E_NOT_SUPPORTED)
        << file;
  }
}

}  // namespace
