// Saving and loading through the JPEG 2000 exports: lossless round trips of
// every layout the writer takes, the layouts it converts, the profiles on
// small images, the capture resolution, and the whole-stream rule of loads.
#include <cmath>
#include <cstdio>

#include "NFileStream.h"
#include "NImageFile.h"
#include "NImageOperations.h"
#include "formats/jpeg2000/Jp2Resolution.h"
#include "imaging/formats/jpeg2000/Jpeg2KTestSupport.h"
#include "support/TempDirectory.h"

namespace {

using jpeg2ktest::Bytes;
using jpeg2ktest::Load;
using jpeg2ktest::Owned;
using jpeg2ktest::SampleAt;
using jpeg2ktest::SaveWithProfile;
using jpeg2ktest::SaveWithRatio;

// Saves generated images through the JPEG 2000 exports, loads the bytes again and compares the
// pixels, mostly without loss. PatternImage makes the source, the save helpers return a file as
// bytes, Load turns it back into an image, and Converted supplies the expected pixels where the
// loaded layout differs from the saved one. Owned holds the handles, so they are released when a
// test ends early. Other tests cover lossy sizes, resolutions, stream positions, and the format
// object's default settings.
constexpr NPixelFormat kGray16 = 0x00401001u;
constexpr NPixelFormat kSignedGray8 = 0x00311001u;
constexpr NPixelFormat kSignedGray16 = 0x00411001u;
constexpr NPixelFormat kGrayWithFiller8 = 0x00302101u;
constexpr NPixelFormat kFloatGray32 = 0x00521001u;

// Every byte of every plane from a reproducible pattern.
HNImage PatternImage(NPixelFormat pixelFormat, NUInt width, NUInt height, float horzResolution = 0,
                     float vertResolution = 0) {
  HNImage image = nullptr;
  // A failure is just recorded here, because a function that returns a value cannot use the
  // asserting form.
  EXPECT_EQ(NImageCreate(pixelFormat, width, height, 0, horzResolution, vertResolution, &image),
            N_OK);
  const NImage& planes = nraster::ImageOf(image);
  for (NUInt plane = 0; plane < nraster::FieldsOf(planes).PlaneCount(); ++plane) {
    for (NUInt y = 0; y < height; ++y) {
      NByte* row = nraster::RowOf(planes, plane, y);
      // Runs over the whole stride rather than the width, so layouts of any bit depth are filled,
      // padding included.
      for (NUInt x = 0; x < planes.stride; ++x) {
        // The sum is cut to a byte: x = 37 in the first row gives 259, stored as 3. Different
        // factors for column, row and plane make swapped rows or planes visible.
        row[x] = static_cast<NByte>(x * 7 + y * 13 + plane * 71);
      }
    }
  }
  return image;
}

// The image in another layout, as the library converts it.
HNImage Converted(HNImage image, NPixelFormat pixelFormat) {
  // The caller owns the new image, and the source stays its own.
  HNImage converted = nullptr;
  EXPECT_EQ(NImageCreateFromImage(pixelFormat, 0, image, &converted), N_OK);
  return converted;
}

// Compares the rows as raw bytes, but just the part that holds pixels: strides and padding may
// differ between a created and a loaded image. Layout and size are checked first, since the row
// loop relies on them for both images.
void ExpectSamePixels(const NImage& expected, const NImage& actual) {
  ASSERT_EQ(actual.pixelFormat, expected.pixelFormat);
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  const nraster::PixelFormatFields fields = nraster::FieldsOf(expected);
  for (NUInt plane = 0; plane < fields.PlaneCount(); ++plane) {
    for (NUInt y = 0; y < expected.height; ++y) {
      ASSERT_EQ(0, std::memcmp(nraster::RowOf(expected, plane, y), nraster::RowOf(actual, plane, y),
                               fields.MinRowSize(expected.width)))
          << "plane " << plane << " row " << y;
    }
  }
}

TEST(Jpeg2KCodecTest, LosslessSavesGiveBackEverySampleInPlanarLayout) {
  // Gray without a filler comes back in its own layout; layouts with several channels come back
  // with one plane per channel, whether they were saved interleaved or planar.
  const struct {
    NPixelFormat saved;
    NPixelFormat loaded;
  } cases[] = {
      {NPF_GRAY8, NPF_GRAY8},
      {kGray16, kGray16},
      {kSignedGray8, kSignedGray8},
      {kSignedGray16, kSignedGray16},
      {kGrayWithFiller8, kGrayWithFiller8 | nraster::kPlanarBit},
      {NPF_RGB24, NPF_PLANAR_RGB24},
      {NPF_PLANAR_RGB24, NPF_PLANAR_RGB24},
      {NPF_RGB48, NPF_RGB48 | nraster::kPlanarBit},
      {NPF_RGB32_ALPHA, NPF_RGB32_ALPHA | nraster::kPlanarBit},
      {NPF_RGB64_ALPHA, NPF_RGB64_ALPHA | nraster::kPlanarBit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.saved);
    const Owned source(PatternImage(c.saved, 37, 21));
    // Ratio 0 stands for lossless, which allows the exact comparison below.
    const Owned loaded(Load(SaveWithRatio(source.get(), 0)));
    ASSERT_NE(loaded.get(), nullptr);
    // The library's own conversion of the source is the reference, so a channel that lands in the
    // wrong plane is found.
    const Owned expected(Converted(source.get(), c.loaded));
    ExpectSamePixels(codectest::ImageOf(expected), codectest::ImageOf(loaded));
  }
}

// Negative samples travel as themselves, not as their unsigned container
// values, and come back sign-extended.
TEST(Jpeg2KCodecTest, SignedSamplesKeepTheirSign) {
  Owned source;
  ASSERT_EQ(NImageCreate(kSignedGray16, 4, 1, 0, 0, 0, source.Out()), N_OK);
  auto* row = reinterpret_cast<std::int16_t*>(nraster::RowOf(codectest::ImageOf(source), 0, 0));
  // Both ends of the 16-bit range and the two values on either side of the sign change.
  const std::int16_t values[] = {-32768, -1, 0, 32767};
  std::copy(std::begin(values), std::end(values), row);
  // Ratio 0 must be exact, ratio 2 may be off by 64. Coded as unsigned, -1 would be 65535 right
  // beside 0, and even a small loss could throw a sample to the other end of the range.
  for (const float ratio : {0.0f, 2.0f}) {
    const Owned loaded(Load(SaveWithRatio(source.get(), ratio)));
    ASSERT_NE(loaded.get(), nullptr);
    const auto* back =
        reinterpret_cast<const std::int16_t*>(nraster::RowOf(codectest::ImageOf(loaded), 0, 0));
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(back[x], values[x], ratio == 0 ? 0 : 64) << x;
  }
}

TEST(Jpeg2KCodecTest, LayoutsOpenJpegCannotTakeAreConvertedOnTheWay) {
  // Bits, palette indices, premultiplied colour and floating point have no direct counterpart in
  // the file, so what loads is the nearest layout with plain integer channels.
  const struct {
    NPixelFormat saved;
    NPixelFormat loaded;
  } cases[] = {
      {NPF_GRAY1, NPF_GRAY8},
      {0x00201001u, NPF_GRAY8},
      {NPF_INDEXED8, NPF_PLANAR_RGB24},
      {NPF_INDEXED4, NPF_PLANAR_RGB24},
      {NPF_RGB32_PREMULTIPLIED, NPF_RGB32_ALPHA | nraster::kPlanarBit},
      {kFloatGray32, kGray16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.saved);
    const Owned source(PatternImage(c.saved, 19, 11));
    const Owned loaded(Load(SaveWithRatio(source.get(), 0)));
    ASSERT_NE(loaded.get(), nullptr);
    if (c.saved == kFloatGray32) continue;  // The pattern's bytes are no numbers of meaning.
    // Saving must convert just as a direct conversion by the library does, to the last bit.
    const Owned expected(Converted(source.get(), c.loaded));
    ExpectSamePixels(codectest::ImageOf(expected), codectest::ImageOf(loaded));
  }
}

TEST(Jpeg2KCodecTest, ANegativeRatioIsRefusedAndRatio0LosesNothing) {
  const Owned source(PatternImage(NPF_RGB24, 40, 30));
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreate(&stream), N_OK);
  const Owned owner(stream);
  EXPECT_EQ(Jpeg2KSaveImageToStream(source.get(), -1.0f, stream), N_E_ARGUMENT);
  // Starts at a value that no stream has, so a query that leaves it alone cannot pass for an empty
  // stream.
  NLong length = -1;
  ASSERT_EQ(NStreamGetLength(stream, &length), N_OK);
  // The ratio is refused before anything is written, so the same stream can take the valid save
  // that follows.
  EXPECT_EQ(length, 0);
  ASSERT_EQ(Jpeg2KSaveImageToStream(source.get(), 0.0f, stream), N_OK);
  ASSERT_EQ(NStreamSetPosition(stream, 0), N_OK);
  Owned loaded;
  ASSERT_EQ(Jpeg2KLoadImageFromStream(stream, loaded.Out()), N_OK);
  const Owned expected(Converted(source.get(), NPF_PLANAR_RGB24));
  ExpectSamePixels(codectest::ImageOf(expected), codectest::ImageOf(loaded));
  // A lossy ratio gives a file of about that share of the pixels' bytes.
  const Bytes lossy = SaveWithRatio(source.get(), 20);
  // 40 x 30 pixels of 3 bytes are 3600 bytes, and a twentieth of that is 180. The further 200
  // allow for headers, which do not shrink with the ratio.
  EXPECT_LE(lossy.size(), 40u * 30 * 3 / 20 + 200);
}

TEST(Jpeg2KCodecTest, SmallImagesSaveWithEveryProfile) {
  // Each wavelet level halves the image, so a side of 1 or 2 leaves next to nothing to split; the
  // settings of a profile have to give way to the size.
  for (const NUInt side : {1u, 2u, 16u, 63u}) {
    const Owned source(PatternImage(NPF_GRAY8, side, side));
    for (const NInt profile : {0, 1000, 2000, 2001}) {
      SCOPED_TRACE(testing::Message() << side << " x " << side << ", profile " << profile);
      const Owned loaded(Load(SaveWithProfile(source.get(), profile)));
      ASSERT_NE(loaded.get(), nullptr);
      EXPECT_EQ(codectest::ImageOf(loaded).width, side);
      EXPECT_EQ(codectest::ImageOf(loaded).pixelFormat, NPF_GRAY8);
    }
  }
  // A wide strip allows only as many levels as its height does.
  const Owned strip(PatternImage(NPF_RGB24, 300, 3));
  // The strip is in colour, so 1000 is left out; these tests use that profile with gray images.
  for (const NInt profile : {0, 2000, 2001}) {
    EXPECT_NE(Owned(Load(SaveWithProfile(strip.get(), profile))).get(), nullptr) << profile;
  }
}

TEST(Jpeg2KCodecTest, TheLosslessFaceProfileLosesNothing) {
  const Owned source(PatternImage(NPF_RGB48, 150, 70));
  // This profile must give back 16-bit colour exactly, although no ratio is passed.
  const Owned loaded(Load(SaveWithProfile(source.get(), 2001)));
  ASSERT_NE(loaded.get(), nullptr);
  const Owned expected(Converted(source.get(), NPF_RGB48 | nraster::kPlanarBit));
  ExpectSamePixels(codectest::ImageOf(expected), codectest::ImageOf(loaded));
}

TEST(Jpeg2KCodecTest, TheCaptureResolutionIsWrittenAndReadBack) {
  const struct {
    // Besides common values there are axes that differ, a fraction, and a pair nearly ten powers
    // of ten apart, so each axis needs a scale of its own.
    float horz, vert;
  } cases[] = {{500, 500}, {1000, 1000}, {300, 600}, {72, 96.5f}, {0.01f, 3e7f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.horz << " x " << c.vert);
    const Owned source(PatternImage(NPF_GRAY8, 64, 64, c.horz, c.vert));
    const Owned loaded(Load(SaveWithProfile(source.get(), 1000)));
    ASSERT_NE(loaded.get(), nullptr);
    EXPECT_EQ(codectest::ImageOf(loaded).pixelFormat, NPF_GRAY8);
    // The file stores a fraction near the value, so the match is relative: one part in a million,
    // or 0.0005 at 500.
    EXPECT_NEAR(codectest::ImageOf(loaded).horzResolution, c.horz, c.horz * 1e-6);
    EXPECT_NEAR(codectest::ImageOf(loaded).vertResolution, c.vert, c.vert * 1e-6);
  }
  // A colour image goes through a converted copy, which keeps them.
  const Owned rgb(PatternImage(NPF_RGB24, 8, 8, 300, 150));
  const Owned rgbLoaded(Load(SaveWithRatio(rgb.get(), 0)));
  ASSERT_NE(rgbLoaded.get(), nullptr);
  EXPECT_NEAR(codectest::ImageOf(rgbLoaded).horzResolution, 300, 300 * 1e-6);
  EXPECT_NEAR(codectest::ImageOf(rgbLoaded).vertResolution, 150, 150 * 1e-6);
  // Without both resolutions, or with an infinite one, the
  // file has none.
  for (const float other : {0.0f, INFINITY}) {
    const Owned source(PatternImage(NPF_GRAY8, 8, 8, 500, other));
    const Bytes file = SaveWithRatio(source.get(), 0);
    const Owned loaded(Load(file));
    ASSERT_NE(loaded.get(), nullptr);
    // The valid 500 is dropped together with its unusable partner: a file records both axes or
    // neither.
    EXPECT_EQ(codectest::ImageOf(loaded).horzResolution, 0);
    EXPECT_EQ(codectest::ImageOf(loaded).vertResolution, 0);
  }
}

TEST(Jpeg2KCodecTest, ResolutionsAreStoredAsNearFractionsOfPowersOf10) {
  // The file counts points per metre, so the value is divided by 0.0254 before it becomes a
  // fraction with a power of ten.
  const nraster::Jp2Resolution at500 = nraster::Jp2ResolutionFromPixelsPerInch(500);
  // 500 / 2.54 = 196.85... points per centimetre: 25/127 x 10^5 per metre.
  EXPECT_EQ(at500.numerator, 25);
  EXPECT_EQ(at500.denominator, 127);
  EXPECT_EQ(at500.exponent, 5);
  EXPECT_FLOAT_EQ(nraster::PixelsPerInchFromJp2Resolution(at500), 500);
  // Reaches from tiny values to nearly the largest float, so the power of ten has to carry the
  // range while the fraction carries the precision.
  for (const float pixelsPerInch : {1e-30f, 0.5f, 96.0f, 254.0f, 1234.567f, 3e38f}) {
    const nraster::Jp2Resolution stored = nraster::Jp2ResolutionFromPixelsPerInch(pixelsPerInch);
    // Numerator and denominator go into 16-bit fields and must stay within them for any of these
    // values.
    EXPECT_LE(stored.numerator, 65534);
    EXPECT_LE(stored.denominator, 65534);
    EXPECT_NEAR(nraster::PixelsPerInchFromJp2Resolution(stored), pixelsPerInch,
                pixelsPerInch * 1e-6);
  }
  // A file can hold a zero denominator; it counts as no resolution instead of being divided by.
  EXPECT_EQ(nraster::PixelsPerInchFromJp2Resolution({1, 0, 0}), 0);
  // 65535 x 10^127 is far beyond the largest float, about 3.4 x 10^38, and gives 0 rather than
  // infinity.
  EXPECT_EQ(nraster::PixelsPerInchFromJp2Resolution({65535, 1, 127}), 0);
}

TEST(Jpeg2KCodecTest, AMemoryStreamIsReadWholeWhateverItsPosition) {
  const Owned source(PatternImage(NPF_GRAY8, 30, 20));
  const Bytes file = SaveWithRatio(source.get(), 0);
  Owned stream;
  codectest::ReadStreamOver(file, stream);
  // Halfway into the file, where reading on from the position would find no header.
  ASSERT_EQ(NStreamSetPosition(stream.get(), static_cast<NLong>(file.size() / 2)), N_OK);
  Owned loaded;
  ASSERT_EQ(Jpeg2KLoadImageFromStream(stream.get(), loaded.Out()), N_OK);
  ExpectSamePixels(codectest::ImageOf(source), codectest::ImageOf(loaded));
}

// Any other stream is read from its position to its end.
TEST(Jpeg2KCodecTest, AFileStreamIsReadFromItsPosition) {
  const Owned source(PatternImage(NPF_GRAY8, 30, 20));
  const Bytes file = SaveWithRatio(source.get(), 0);
  // Declared before the stream, so the stream is destroyed, and its file let go, before the folder
  // is.
  const testsupport::TempDirectory folder;
  const std::string path = folder.Path("prefixed.jp2");
  // 13 bytes that are no JPEG 2000 header, so the position decides whether a load succeeds.
  const std::string prefix = "leading bytes";
  {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(prefix.data(), 1, prefix.size(), out);
    std::fwrite(file.data(), 1, file.size(), out);
    // Closing writes out what is still buffered; the stream below opens the same path and needs
    // the whole file.
    std::fclose(out);
  }
  Owned stream;
  ASSERT_EQ(NFileStreamCreateForReadA(path.c_str(), stream.Out()), N_OK);
  Owned loaded;
  // From position 0 the prefix is taken as the start of the image, and the load fails instead of
  // searching for a header further on.
  EXPECT_EQ(Jpeg2KLoadImageFromStream(stream.get(), loaded.Out()), N_E_FAILED);
  // Set anew, as the failed load may have moved the position.
  ASSERT_EQ(NStreamSetPosition(stream.get(), static_cast<NLong>(prefix.size())), N_OK);
  ASSERT_EQ(Jpeg2KLoadImageFromStream(stream.get(), loaded.Out()), N_OK);
  ExpectSamePixels(codectest::ImageOf(source), codectest::ImageOf(loaded));
  // At its end nothing is left to decode.
  EXPECT_EQ(Jpeg2KLoadImageFromStream(stream.get(), loaded.Out()), N_E_FAILED);
}

TEST(Jpeg2KCodecTest, TheFormatWritesWithTheDefaultProfile) {
  const Owned source(PatternImage(NPF_RGB24, 33, 17));
  HNImageFormat format = nullptr;
  ASSERT_EQ(NImageFormatGetJpeg2K(&format), N_OK);
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  ASSERT_EQ(NImageFormatSaveImageToMemory(format, source.get(), &buffer.block, &size), N_OK);
  // The format object, profile 0 and ratio 10 must give the same bytes, so a change to one default
  // has to be made in all three.
  EXPECT_EQ(codectest::BytesOf(buffer.block, size), SaveWithProfile(source.get(), 0));
  EXPECT_EQ(codectest::BytesOf(buffer.block, size), SaveWithRatio(source.get(), 10));
  Owned loaded;
  ASSERT_EQ(NImageFormatLoadImageFromMemory(format, buffer.block, size, loaded.Out()), N_OK);
  // The format's load follows the same rule as the direct one: interleaved colour comes back
  // planar.
  EXPECT_EQ(codectest::ImageOf(loaded).pixelFormat, NPF_PLANAR_RGB24);
}

}  // namespace
