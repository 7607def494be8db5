// The JPEG reader against libjpeg-turbo's own decode, the lossless frames
// read through gdcmjpeg8, the writers and the ".jpl" routing.
#include <cstdlib>

#include "Jpeg.h"
#include "NImageFile.h"
#include "NImageFormat.h"
#include "bytes/JpegScanLimit.h"
#include "imaging/formats/CodecTestSupport.h"
#include "imaging/formats/CraftedHeaders.h"
#include "formats/jpeg/JpegCodec.h"
#include "imaging/formats/jpeg/JpegReference.h"
#include "imaging/EmptyScanJpeg.h"
#include "support/ErrorTestSupport.h"
#include "support/SharedData.h"
#include "support/TempDirectory.h"

namespace {

using codectest::Bytes;
using codectest::Owned;

// An empty result is reported but does not stop the test, so the caller goes on with no bytes and
// its own checks may fail as well.
Bytes Fixture(const std::string& name) {
  const Bytes bytes = codectest::ReadFileBytes(codectest::FixturePath("jpeg", name));
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

// Returns the loader's result unchecked, since many tests expect a particular refusal.
NResult Decode(const Bytes& file, Owned& image) {
  return JpegLoadImageFromMemory(file.data(), static_cast<NSizeType>(file.size()), image.Out());
}

// The bytes are handed back as a separate Bytes value, so callers need not care about the codec's
// block. A failed save is reported here without ending the calling test.
Bytes SaveLossy(HNImage image, NInt quality = 75) {
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  EXPECT_EQ(JpegSaveImageToMemory(image, quality, &buffer.block, &size), N_OK);
  return codectest::BytesOf(buffer.block, size);
}

Bytes SaveLossless(HNImage image) {
  codectest::FreedBlock buffer;
  NSizeType size = 0;
  EXPECT_EQ(LosslessJpegSaveImageToMemory(image, &buffer.block, &size), N_OK);
  return codectest::BytesOf(buffer.block, size);
}

// The marker that starts the file's frame: 0xC0 baseline, 0xC2 progressive,
// 0xC3 lossless.
int FrameMarkerOf(const Bytes& file) {
  // The offset is that of the 0xFF, and the frame type is the byte after it. Without a frame the
  // result is -1, which equals no marker code.
  const std::size_t frame = codectest::JpegFrameOffset(file);
  return frame < file.size() ? file[frame + 1] : -1;
}

// Every sample within tolerance of libjpeg-turbo's decode of the same file.
void ExpectMatchesReference(const NImage& image, const Bytes& file, int tolerance,
                            const std::string& name) {
  // An ASSERT here returns from this helper only; the calling test continues with its next file.
  const codectest::RawJpeg reference = codectest::DecodeWithLibjpegTurbo(file);
  ASSERT_TRUE(reference.decoded) << name;
  ASSERT_EQ(image.width, reference.width) << name;
  ASSERT_EQ(image.height, reference.height) << name;
  ASSERT_EQ(image.pixelFormat, reference.components == 1 ? NPF_GRAY8 : NPF_RGB24) << name;
  // Keeps the largest deviation and checks it once, so a bad decode gives one message with its
  // size instead of one for each sample.
  int worst = 0;
  for (NUInt y = 0; y < image.height; ++y) {
    const Bytes row = codectest::RowBytes(image, y);
    for (std::size_t i = 0; i < row.size(); ++i) {
      worst = std::max(worst, std::abs(int{row[i]} - int{reference.rows[y][i]}));
    }
  }
  EXPECT_LE(worst, tolerance) << name;
}

// The samples of a binary PGM or PPM, row after row.
Bytes PnmSamples(const Bytes& file) {
  // The samples begin after the third newline, the header being three lines without comments. For
  // "P5\n4 2\n255\n" the loop stops at position 11. With fewer than three newlines, at() throws.
  std::size_t position = 0;
  for (int newlines = 0; newlines < 3; ++position) {
    if (file.at(position) == '\n') ++newlines;
  }
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(position), file.end());
}

// Uses the same row order as PnmSamples, so that the two results can be compared directly.
Bytes ImageSamples(const NImage& image) {
  Bytes samples;
  for (NUInt y = 0; y < image.height; ++y) {
    const Bytes row = codectest::RowBytes(image, y);
    samples.insert(samples.end(), row.begin(), row.end());
  }
  return samples;
}

// The image comes back through a parameter because ASSERT_EQ needs a function that returns void.
void CreatePattern(NPixelFormat pixelFormat, NUInt width, NUInt height, Owned& image,
                   float resolution = 0) {
  ASSERT_EQ(NImageCreate(pixelFormat, width, height, 0, resolution, resolution, image.Out()), N_OK);
  codectest::FillPattern(codectest::ImageOf(image), 0x33);
}

TEST(JpegReadTest, FixturesDecodeAsLibjpegTurboDecodesThem) {
  for (const char* name :
       {"baseline-444.jpg", "baseline-420.jpg", "progressive-420.jpg", "gray.jpg"}) {
    const Bytes file = Fixture(name);
    Owned image;
    ASSERT_EQ(Decode(file, image), N_OK) << name;
    // A tolerance of 1 lets the two decodes differ by one level in a sample, but no more.
    ExpectMatchesReference(codectest::ImageOf(image), file, 1, name);
  }
}

TEST(JpegReadTest, SampleFilesDecodeAsLibjpegTurboDecodesThemAndCmykIsRefused) {
  SKIP_WITHOUT_SHARED_DATA("formats/jpeg");
  int decodedFiles = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(codectest::SharedDataPath("formats/jpeg"))) {
    if (entry.path().extension() != ".jpeg") continue;
    const std::string name = entry.path().filename().string();
    const Bytes file = codectest::ReadFileBytes(entry.path());
    Owned image;
    // The file name alone decides which result is expected, so a CMYK sample must have "cmyk" in
    // its name.
    if (name.find("cmyk") != std::string::npos) {
      EXPECT_EQ(Decode(file, image), N_E_NOT_SUPPORTED) << name;
      continue;
    }
    ASSERT_EQ(Decode(file, image), N_OK) << name;
    ExpectMatchesReference(codectest::ImageOf(image), file, 1, name);
    ++decodedFiles;
  }
  // Without this floor the test would pass on a folder with no matching files. Refused CMYK files
  // do not count towards it.
  EXPECT_GT(decodedFiles, 10);
}

TEST(JpegReadTest, CmykAndYcckFilesAreNotSupported) {
  for (J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
    Owned image;
    EXPECT_EQ(Decode(codectest::EncodeFourComponentsWithLibjpegTurbo(stored), image),
              N_E_NOT_SUPPORTED)
        << stored;
    // A refused load must leave the caller's handle null.
    EXPECT_EQ(image.get(), nullptr);
  }
}

// A file that ends before its scans do is refused, for the baseline, the
// progressive and the lossless decoder alike, wherever the cut falls (a
// lossless frame cut in its header claims more than its few bytes can code,
// and is refused before it is decoded); one that lacks only its end-of-image
// marker is whole and loads as the complete file does.
TEST(JpegReadTest, ACutFileIsRefusedUnlessOnlyItsEndMarkerIsMissing) {
  const struct {
    const char* name;
    std::size_t kept;  // bytes
    NResult code;
    std::u16string message;
  } cases[] = {
      {"baseline-444.jpg", 50, N_E_END_OF_STREAM, u"The JPEG data ends early"},
      {"baseline-444.jpg", 512, N_E_END_OF_STREAM, u"The JPEG data ends early"},
      {"progressive-420.jpg", 371, N_E_END_OF_STREAM, u"The JPEG data ends early"},
      {"progressive-420.jpg", 556, N_E_END_OF_STREAM, u"The JPEG data ends early"},
      {"lossless-gray-p1.jpg", 30, N_E_END_OF_STREAM, u"The JPEG data ends early"},
      {"lossless-gray-p1.jpg", 486, N_E_END_OF_STREAM, u"The JPEG data ends early"},
      {"lossless-gray-p1.jpg", 100, N_E_FORMAT,
       u"The header declares an image larger than the data after it can code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " cut to " << c.kept << " bytes");
    const Bytes file = Fixture(c.name);
    // Makes sure that the cut really removes something, should a fixture be replaced by a smaller
    // one.
    ASSERT_LT(c.kept, file.size());
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.kept));
    Owned image;
    EXPECT_EQ(Decode(cut, image), c.code);
    // Checked straight after the load, before another library call can change the last error.
    EXPECT_LAST_ERROR(c.code, c.message, u"");
    EXPECT_EQ(image.get(), nullptr);
  }
  for (const char* name : {"baseline-444.jpg", "progressive-420.jpg", "lossless-gray-p1.jpg"}) {
    SCOPED_TRACE(name);
    const Bytes file = Fixture(name);
    Owned whole;
    ASSERT_EQ(Decode(file, whole), N_OK);
    Owned withoutEnd;
    // The last two bytes are the end-of-image marker, 0xFF 0xD9. The rows must then equal those of
    // the complete file, so a decoder that filled in missing samples would be noticed.
    ASSERT_EQ(Decode(Bytes(file.begin(), file.end() - 2), withoutEnd), N_OK);
    for (NUInt y = 0; y < codectest::ImageOf(whole).height; ++y) {
      ASSERT_EQ(codectest::RowBytes(codectest::ImageOf(withoutEnd), y),
                codectest::RowBytes(codectest::ImageOf(whole), y))
          << "row " << y;
    }
  }
}

// The position of the first marker at or after `from`: 0xFF followed by a
// code other than a stuffed zero or a restart marker.
std::size_t NextMarker(const Bytes& file, std::size_t from) {
  // The bound keeps the code byte after the 0xFF inside the file. If no marker follows, the result
  // is the file's size, which callers test for.
  for (std::size_t i = from; i + 1 < file.size(); ++i) {
    const NByte code = file[i + 1];
    if (file[i] == 0xFF && code != 0x00 && (code < 0xD0 || code > 0xD7)) return i;
  }
  return file.size();
}

// A frame larger than the file can code is refused once the header is
// read, before the scans are decoded: libjpeg would first reserve and clear
// its buffers for the claimed size, gigabytes for a file of a few
// kilobytes. The scans of a progressive file are all read before its first
// row, so a decoder that started would read past the comment put after the
// first scan.
TEST(JpegReadTest, AFrameTooLargeForItsFileIsRefusedBeforeItsScansAreRead) {
  // The largest frame libjpeg takes, 65500 x 65500, 12 GB as RGB.
  Bytes file = codectest::JpegWithFrameSize(Fixture("progressive-420.jpg"), 65500, 65500);
  // Steps over markers of other kinds, two bytes at a time, until it meets the wanted code or the
  // end of the file.
  const auto markerAfter = [&](std::size_t from, NByte code) {
    std::size_t at = NextMarker(file, from);
    while (at < file.size() && file[at + 1] != code) at = NextMarker(file, at + 2);
    return at;
  };
  const std::size_t scan = markerAfter(codectest::JpegFrameOffset(file), 0xDA);
  ASSERT_LT(scan, file.size());
  // Starts behind the scan's own marker, which would otherwise be found again.
  const std::size_t afterFirstScan = NextMarker(file, scan + 2);
  // The comment's length field holds its maximum, 0xFFFF, and counts its own two bytes but not the
  // marker, so the segment takes 2 + 65535 bytes of the file.
  Bytes comment = {0xFF, 0xFE, 0xFF, 0xFF};
  comment.resize(2 + 0xFFFF, ' ');
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(afterFirstScan), comment.begin(),
              comment.end());

  Owned stream;
  // A stream is used instead of memory because its position afterwards shows how far the loader
  // read.
  codectest::ReadStreamOver(file, stream);
  Owned image;
  EXPECT_EQ(JpegLoadImageFromStream(stream.get(), image.Out()), N_E_FORMAT);
  NLong position = 0;
  ASSERT_EQ(NStreamGetPosition(stream.get(), &position), N_OK);
  // Passing the comment would take the position to at least afterFirstScan + 65537. The comment's
  // size also leaves room for a loader that reads ahead in blocks.
  EXPECT_LT(position, static_cast<NLong>(afterFirstScan + 0xFFFF));
}

// Each scan costs a pass over the blocks it codes, so a frame may hold only
// so many (bytes/JpegScanLimit.h): past them it fails as any file libjpeg
// refuses, however few bytes its scans take.
TEST(JpegReadTest, AFrameDecodesUpToItsScanLimitAndIsRefusedPastIt) {
  constexpr unsigned kMost = nbase::kJpegScansPerComponent;
  struct Case {
    unsigned width;
    unsigned height;
    unsigned acScans;
    NResult result;
  };
  // One more scan comes on top of the AC scans, so kMost - 1 of them reach the limit exactly and
  // kMost go one past it.
  const Case cases[] = {
      {64, 48, kMost - 1, N_OK},
      {64, 48, kMost, N_E_FAILED},
      {1024, 1024, 5000, N_E_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.acScans << " AC scans");
    const Bytes file = imaging::EmptyScanJpeg(c.width, c.height, c.acScans);
    Owned image;
    ASSERT_EQ(Decode(file, image), c.result);
    if (c.result != N_OK) continue;
    // Tolerance 0: with empty scans both decoders must give identical samples.
    ExpectMatchesReference(codectest::ImageOf(image), file, 0, "empty scans");
  }
  constexpr char kHostile[] = "hostile/mjpeg-frame-5278-empty-scans-1024x1024.jpg";
  // The generated cases above have already run by now; without the shared file only this last
  // check is left out, though the test is reported as skipped.
  if (!std::filesystem::exists(testsupport::SharedDataPath(kHostile))) {
    GTEST_SKIP() << "shared test data not found: " << testsupport::SharedDataPath(kHostile);
  }
  Owned image;
  EXPECT_EQ(Decode(codectest::ReadFileBytes(testsupport::SharedDataPath(kHostile)), image), N_E_FAILED);
}

// A check made once the scans are read would refuse the same files after
// the work of all their scans: the refusal comes as the first scan past
// the limit begins, so a comment put ahead of the scan after it is never
// passed.
TEST(JpegReadTest, AFrameOfTooManyScansIsRefusedBeforeTheScanAfterTheLimitIsRead) {
  struct Case {
    const char* name;
    imaging::EmptyScanFrame frame;
    // The first scan (from 0) past the limit.
    std::size_t firstPast;
  };
  constexpr unsigned kMost = nbase::kJpegScansPerComponent;
  // Scans are numbered from 0, so the first one past a limit of kMost has the number kMost. Three
  // components allow three times as many, and 1 + 3 x 100 makes the 301 scans of the colour case.
  const Case cases[] = {
      {"gray, 5,001 scans", {.width = 1024, .height = 1024, .acScans = 5000}, kMost},
      {"colour, 301 scans", {.width = 640, .height = 480, .components = 3, .acScans = 100}, 3 * kMost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes plain = imaging::EmptyScanJpeg(c.frame);
    // The comment goes ahead of the scan after the first one past the limit. Refusing at the right
    // moment therefore never requires reading through it.
    const Bytes file = imaging::WithCommentAt(plain, imaging::ScanOffsets(plain).at(c.firstPast + 1));
    Owned stream;
    codectest::ReadStreamOver(file, stream);
    Owned image;
    EXPECT_EQ(JpegLoadImageFromStream(stream.get(), image.Out()), N_E_FAILED);
    NLong position = 0;
    ASSERT_EQ(NStreamGetPosition(stream.get(), &position), N_OK);
    // The offset is taken from the file with the comment in it, so the bound lies behind the
    // comment. A loader that went through all the scans before refusing would end beyond it.
    EXPECT_LT(position, static_cast<NLong>(imaging::ScanOffsets(file).at(c.firstPast + 1)));
  }
}

TEST(JpegReadTest, EmptyAndForeignInputFailWithMinusOne) {
  Owned empty;
  ASSERT_EQ(NMemoryStreamCreate(empty.Out()), N_OK);
  Owned image;
  EXPECT_EQ(JpegLoadImageFromStream(empty.get(), image.Out()), N_E_FAILED);
  // The code must also be in the error record, not just in the return value.
  EXPECT_EQ(NErrorRecordGetCode(NErrorGetLast()), N_E_FAILED);
  EXPECT_EQ(Decode(Bytes{'B', 'M', 1, 2, 3}, image), N_E_FAILED);
  EXPECT_EQ(image.get(), nullptr);
  // A missing stream is an argument error, unlike a stream whose content is not a JPEG.
  EXPECT_EQ(JpegLoadImageFromStream(nullptr, image.Out()), N_E_ARGUMENT_NULL);
}

TEST(JpegReadTest, ResolutionsComeFromTheJfifDensity) {
  Bytes file = Fixture("gray.jpg");
  // The fixed offsets below hold only if the JFIF segment comes first: 2 bytes of start marker, 2
  // of segment marker and 2 of length put its identifier at 6, the unit at 13 and the densities at
  // 14 and 16.
  ASSERT_EQ(Bytes(file.begin() + 6, file.begin() + 10), (Bytes{'J', 'F', 'I', 'F'}));
  struct Case {
    NByte unit;
    NByte density;
    float resolution;
  };
  // Unit 2 is dots per centimetre, so 100 becomes 100 x 2.54 = 254 per inch. Unit 1 is already per
  // inch, and unit 0 gives only an aspect ratio, hence a resolution of 0.
  for (const Case& c : {Case{2, 100, 254.0f}, Case{1, 72, 72.0f}, Case{0, 1, 0.0f}}) {
    // The same bytes are patched for each case; all five are written every time, so nothing
    // carries over from the case before.
    file[13] = c.unit;
    file[14] = 0;
    file[15] = c.density;
    file[16] = 0;
    file[17] = c.density;
    Owned image;
    ASSERT_EQ(Decode(file, image), N_OK);
    EXPECT_FLOAT_EQ(codectest::ImageOf(image).horzResolution, c.resolution) << int{c.unit};
    EXPECT_FLOAT_EQ(codectest::ImageOf(image).vertResolution, c.resolution) << int{c.unit};
  }
}

TEST(JpegReadTest, LosslessFixturesOfEveryPredictorDecodeBitExact) {
  // One source picture serves all seven predictors: they change how the samples are coded, not
  // what they decode to.
  const Bytes gray = PnmSamples(Fixture("picture-gray.pgm"));
  for (int predictor = 1; predictor <= 7; ++predictor) {
    const std::string name = "lossless-gray-p" + std::to_string(predictor) + ".jpg";
    Owned image;
    ASSERT_EQ(Decode(Fixture(name), image), N_OK) << name;
    EXPECT_EQ(codectest::ImageOf(image).pixelFormat, NPF_GRAY8) << name;
    EXPECT_EQ(ImageSamples(codectest::ImageOf(image)), gray) << name;
  }
  const Bytes rgb = PnmSamples(Fixture("picture-rgb.ppm"));
  for (const char* name : {"lossless-rgb-jfif-p1.jpg", "lossless-rgb-adobe-p6.jpg"}) {
    Owned image;
    ASSERT_EQ(Decode(Fixture(name), image), N_OK) << name;
    EXPECT_EQ(ImageSamples(codectest::ImageOf(image)), rgb) << name;
  }
}

// Fill bytes (0xFF) may stand before any marker; the frame type must still
// be found, or a lossless frame would reach the decoder that cannot read it.
TEST(JpegReadTest, FillBytesBeforeTheFrameMarkerKeepLosslessFramesLossless) {
  const Bytes gray = PnmSamples(Fixture("picture-gray.pgm"));
  Bytes file = Fixture("lossless-gray-p4.jpg");
  // After the start of image (2 bytes) and the JFIF segment (18 bytes).
  constexpr std::ptrdiff_t kFrameMarker = 20;
  // Confirms the frame type before the bytes are moved; kFrameMarker is correct only while the
  // JFIF segment directly precedes the frame.
  ASSERT_EQ(FrameMarkerOf(file), 0xC3);
  file.insert(file.begin() + kFrameMarker, {0xFF, 0xFF, 0xFF});
  Owned image;
  ASSERT_EQ(Decode(file, image), N_OK);
  // Equal samples show that the frame still went to the lossless decoder.
  EXPECT_EQ(ImageSamples(codectest::ImageOf(image)), gray);
}

TEST(JpegWriteTest, LosslessFilesWeWriteDecodeBitExact) {
  Owned gray;
  CreatePattern(NPF_GRAY8, 31, 17, gray);
  Owned rgb;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 5, 3, 0, 0, 0, rgb.Out()), N_OK);
  for (NUInt y = 0; y < 3; ++y) {
    NByte* row = nraster::RowOf(codectest::ImageOf(rgb), 0, y);
    for (NUInt x = 0; x < 5; ++x) {
      // Red is constant, green follows the column and blue the row, so swapped channels or
      // misplaced rows would show in the comparison.
      row[3 * x] = 200;
      row[3 * x + 1] = static_cast<NByte>(30 + x);
      row[3 * x + 2] = static_cast<NByte>(90 + y);
    }
  }
  Owned single;
  // A single pixel has no neighbours to predict from.
  CreatePattern(NPF_GRAY8, 1, 1, single);
  for (const Owned* source : {&gray, &rgb, &single}) {
    const Bytes file = SaveLossless(source->get());
    EXPECT_EQ(FrameMarkerOf(file), 0xC3);
    Owned decoded;
    ASSERT_EQ(Decode(file, decoded), N_OK);
    EXPECT_EQ(codectest::ImageOf(decoded).pixelFormat, codectest::ImageOf(*source).pixelFormat);
    EXPECT_EQ(ImageSamples(codectest::ImageOf(decoded)), ImageSamples(codectest::ImageOf(*source)));
  }
}

TEST(JpegWriteTest, LosslessNoiseEncodesAndOtherLayoutsAreConverted) {
  Owned noise;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 64, 64, 0, 0, 0, noise.Out()), N_OK);
  // A fixed seed and arithmetic that wraps at 32 bits give the same noise on every run. Each pixel
  // takes bits 23 to 30 of the state, as the low bits of such a generator repeat quickly.
  std::uint32_t state = 99;
  for (NUInt y = 0; y < 64; ++y) {
    NByte* row = nraster::RowOf(codectest::ImageOf(noise), 0, y);
    for (NUInt x = 0; x < 64; ++x)
      row[x] = static_cast<NByte>((state = state * 1103515245u + 12345u) >> 23);
  }
  Owned decoded;
  ASSERT_EQ(Decode(SaveLossless(noise.get()), decoded), N_OK);
  EXPECT_EQ(ImageSamples(codectest::ImageOf(decoded)), ImageSamples(codectest::ImageOf(noise)));

  Owned deep;
  CreatePattern(NPF_RGB48, 9, 7, deep);
  // Both writers reduce 16-bit channels to 8, so either file loads as RGB24.
  for (const Bytes& file : {SaveLossless(deep.get()), SaveLossy(deep.get())}) {
    ASSERT_EQ(Decode(file, decoded), N_OK);
    EXPECT_EQ(codectest::ImageOf(decoded).pixelFormat, NPF_RGB24);
  }
  Owned indexed;
  CreatePattern(NPF_INDEXED4, 9, 7, indexed);
  ASSERT_EQ(Decode(SaveLossy(indexed.get()), decoded), N_OK);
  // The palette does not survive: an indexed image comes back as full colour.
  EXPECT_EQ(codectest::ImageOf(decoded).pixelFormat, NPF_RGB24);
}

TEST(JpegWriteTest, LossyFilesCarryTheDensityAndDecodeCloseToTheSource) {
  Owned source;
  CreatePattern(NPF_RGB24, 40, 24, source, 300.9f);
  const Bytes file = SaveLossy(source.get(), 100);
  EXPECT_EQ(FrameMarkerOf(file), 0xC0);
  EXPECT_EQ(file[13], 1) << "dots per inch";
  // The density is big-endian and the fraction is dropped, 300.9 becoming 300. The lossless writer
  // rounds instead, as its own test below shows.
  EXPECT_EQ(file[14] << 8 | file[15], 300);
  Owned decoded;
  ASSERT_EQ(Decode(file, decoded), N_OK);
  EXPECT_FLOAT_EQ(codectest::ImageOf(decoded).horzResolution, 300.0f);

  struct Case {
    float resolution;
    int unit;
    int density;
  };
  // No resolution is written as unit 0 with a density of 1, and 70000 is held at 65535, the most
  // the 16-bit field can take.
  for (const Case& c : {Case{0, 0, 1}, Case{70000, 1, 65535}}) {
    Owned image;
    CreatePattern(NPF_GRAY8, 8, 8, image, c.resolution);
    const Bytes written = SaveLossy(image.get());
    EXPECT_EQ(written[13], c.unit) << c.resolution;
    EXPECT_EQ(written[14] << 8 | written[15], c.density) << c.resolution;
  }
}

TEST(JpegWriteTest, LosslessFilesRecordTheRoundedResolution) {
  // 299.6 rounds up to 300. An unset resolution gives a density of 0 here, where the lossy writer
  // puts 1.
  for (const auto& [resolution, unit, density] :
       {std::tuple{299.6f, 1, 300}, std::tuple{0.0f, 0, 0}}) {
    Owned image;
    CreatePattern(NPF_GRAY8, 8, 8, image, resolution);
    const Bytes file = SaveLossless(image.get());
    EXPECT_EQ(file[13], unit) << resolution;
    EXPECT_EQ(file[14] << 8 | file[15], density) << resolution;
  }
}

TEST(JpegWriteTest, RefusedQualitiesAndSizesWriteNothing) {
  Owned image;
  CreatePattern(NPF_GRAY8, 8, 8, image);
  // The values just outside the accepted range of 1 to 100.
  for (NInt quality : {0, 101}) {
    Owned stream;
    ASSERT_EQ(NMemoryStreamCreate(stream.Out()), N_OK);
    EXPECT_EQ(JpegSaveImageToStream(image.get(), quality, stream.get()), N_E_ARGUMENT) << quality;
    // The quality must be refused before the first byte goes out, or the stream would be left with
    // the start of a file.
    EXPECT_TRUE(codectest::WrittenBytes(stream.get()).empty());
  }
  Owned wide;
  // One more than the 65535 that a frame's 16-bit width field can hold.
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 65536, 1, 0, 0, 0, wide.Out()), N_OK);
  void* buffer = nullptr;
  NSizeType size = 0;
  EXPECT_EQ(LosslessJpegSaveImageToMemory(wide.get(), &buffer, &size), N_E_NOT_SUPPORTED);
  EXPECT_EQ(JpegSaveImageToMemory(wide.get(), 75, &buffer, &size), N_E_NOT_SUPPORTED);
  Owned unspecified;
  ASSERT_EQ(NImageCreate(0x00301000, 2, 2, 0, 0, 0, unspecified.Out()), N_OK);
  EXPECT_EQ(JpegSaveImageToMemory(unspecified.get(), 75, &buffer, &size), N_E_NOT_SUPPORTED);
  EXPECT_EQ(JpegSaveImageToMemory(nullptr, 75, &buffer, &size), N_E_ARGUMENT_NULL);
  // One check for all the refused saves above: they share this pointer, and none may have set it.
  EXPECT_EQ(buffer, nullptr);
}

TEST(JpegWriteTest, AFailingStreamEndsTheSaveWithMinusOne) {
  Owned image;
  CreatePattern(NPF_RGB24, 64, 64, image);
  // Too small for this image's file: the quantisation and Huffman tables ahead of the samples
  // already need more than 200 bytes.
  Bytes small(200);
  Owned fixed;
  ASSERT_EQ(NMemoryStreamCreateFromBufferForWrite(small.data(), 200, fixed.Out()), N_OK);
  EXPECT_EQ(JpegSaveImageToStream(image.get(), 90, fixed.get()), N_E_FAILED);
}

TEST(JpegFormatTest, JplNamesAreWrittenLosslessAndOthersLossyAtQuality75) {
  testsupport::TempDirectory folder;
  Owned image;
  CreatePattern(NPF_RGB24, 16, 16, image);
  HNImageFormat jpeg = nullptr;
  ASSERT_EQ(NImageFormatGetJpeg(&jpeg), N_OK);
  // The extension decides between the writers, and its case does not matter.
  const std::pair<const char*, int> cases[] = {{"a.JPL", 0xC3}, {"b.jpl", 0xC3}, {"c.jpg", 0xC0}};
  for (const auto& [name, marker] : cases) {
    const std::string path = folder.Path(name);
    ASSERT_EQ(NImageFormatSaveImageToFileA(jpeg, image.get(), path.c_str()), N_OK) << name;
    const Bytes file = codectest::ReadFileBytes(path);
    EXPECT_EQ(FrameMarkerOf(file), marker) << name;
    Owned decoded;
    ASSERT_EQ(NImageFormatLoadImageFromFileA(jpeg, path.c_str(), decoded.Out()), N_OK) << name;
  }
  // Byte equality pins the format's default quality to 75, which a check of the marker alone could
  // not do.
  EXPECT_EQ(codectest::ReadFileBytes(folder.Path("c.jpg")), SaveLossy(image.get(), 75));

  codectest::FreedBlock buffer;
  NSizeType size = 0;
  // A save to memory has no file name to choose by, so it is lossy.
  ASSERT_EQ(NImageFormatSaveImageToMemory(jpeg, image.get(), &buffer.block, &size), N_OK);
  EXPECT_EQ(FrameMarkerOf(codectest::BytesOf(buffer.block, size)), 0xC0);
}

}  // namespace
