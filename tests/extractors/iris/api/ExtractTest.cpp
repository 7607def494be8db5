/*
 * Runs NeeExtract on drawn eyes, featureless and noisy pictures and shared photos, and checks its
 * three kinds of outcome: a record, a status that says there is no iris, and an error code. Pixels
 * become an image object through GrayImage or EyeImage, Extractor supplies an object with the
 * chosen boundary model, and Extract gathers the outputs of one call. StoredForm turns a record
 * into bytes so that two records can be compared as a whole. Handles go into an ObjectOwner as
 * soon as their creation has been checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/ErrorTestSupport.h"
#include "NEExtractor.h"
#include "NERecord.h"
#include "NImage.h"
#include "NParameters.h"
#include "NPixelFormat.h"
#include "biorecords/NRecordLayouts.h"
#include "common/ExtractorTexts.h"
#include "common/ObjectOwner.h"
#include "facetest/FacePhotos.h"
#include "iristest/BadPictures.h"
#include "iristest/SyntheticEye.h"
#include "support/SharedData.h"

namespace {

using iristest::EyeShape;
using nfeatures::ObjectOwner;

// Needs at least width * height values in pixels, packed without gaps between rows. A null minimum
// leaves the choice to NImageCreateEx; the argument test passes one to get an image with a
// different gray range.
ObjectOwner GrayImage(int width, int height, const std::vector<std::uint8_t>& pixels,
                      const NByte* minimum = nullptr) {
  HNImage hImage = nullptr;
  EXPECT_EQ(NImageCreateEx(NPF_GRAY8, minimum, nullptr, nullptr, 0, static_cast<NUInt>(width),
                           static_cast<NUInt>(height), 0, 0, 0, &hImage),
            N_OK);
  NUInt stride = 0;
  NImageGetStride(hImage, &stride);
  void* first = nullptr;
  NImageGetPixels(hImage, &first);
  for (int y = 0; y < height; ++y) {
    // The source advances by width and the destination by the image's own stride, so rows are
    // copied singly. With a width of 31 and a stride of 32, row 2 would be read from offset 62 and
    // written at offset 64; one block copy would shear the picture.
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                static_cast<std::uint8_t*>(first) + std::size_t{static_cast<NUInt>(y)} * stride);
  }
  return ObjectOwner(hImage);
}

ObjectOwner EyeImage(const EyeShape& shape) {
  return GrayImage(shape.width, shape.height, iristest::DrawEye(shape));
}

// The boundary model is set explicitly in both cases, so the tests do not depend on the value a
// new extractor starts with.
ObjectOwner Extractor(bool useSnakes = true) {
  HNEExtractor hExtractor = nullptr;
  EXPECT_EQ(NeeCreate(&hExtractor), N_OK);
  const NBool value = useSnakes ? NTrue : NFalse;
  EXPECT_EQ(NObjectSetParameterW(hExtractor, NEE_PARAMETER_USE_SNAKES, &value), N_OK);
  return ObjectOwner(hExtractor);
}

struct Extraction {
  NResult result;
  NInt status;
  NeeExtractionDetails details;
  ObjectOwner record;
};

// Does not judge the result itself, because some callers expect a failure. Status and details
// start zeroed, so they hold defined values even if the call returns early, and a null handle
// leaves the owner empty.
Extraction Extract(HNObject hExtractor, HNImage hImage, NInt position = 1) {
  Extraction out{N_OK, 0, {}, nullptr};
  HNObject hRecord = nullptr;
  out.result = NeeExtract(hExtractor, hImage, position, &out.details, &out.status, &hRecord);
  out.record.reset(hRecord);
  return out;
}

// Saves in two passes: the call with a null buffer reports the size, and the second fills a buffer
// of that size.
std::vector<NByte> StoredForm(HNObject hRecord) {
  NSizeType size = 0;
  EXPECT_EQ(NERecordSaveToMemory(hRecord, nullptr, 0, 0, &size), N_OK);
  std::vector<NByte> bytes(size);
  EXPECT_EQ(NERecordSaveToMemory(hRecord, bytes.data(), bytes.size(), 0, &size), N_OK);
  return bytes;
}

// With either boundary model a clear eye gives a record of the input's
// size, with the product type, the position, both code features, a high
// quality (the extraction marks no pixel unusable, so only strip cells that
// fall outside the image lower it) and the 32 outer boundary points.
TEST(ExtractTest, AClearEyeGivesARecord) {
  const EyeShape shape;
  const ObjectOwner image = EyeImage(shape);
  for (const bool useSnakes : {true, false}) {
    const ObjectOwner extractor = Extractor(useSnakes);
    // Position 2 differs from the helper's default of 1, so the check on the record's Position
    // shows that the argument arrives there.
    const Extraction extraction = Extract(extractor.get(), image.get(), 2);
    ASSERT_EQ(extraction.result, N_OK);
    ASSERT_EQ(extraction.status, NEE_EXTRACTION_STATUS_EXTRACTED) << "snakes " << useSnakes;
    // The cast reads the record's fields directly through its handle. The assertions on result and
    // status come first because a missing record would be dereferenced here.
    const auto* record = reinterpret_cast<const NERecord*>(extraction.record.get());
    EXPECT_EQ(record->Width, shape.width);
    EXPECT_EQ(record->Height, shape.height);
    EXPECT_EQ(record->CbeffProductType, 0x0501);
    EXPECT_EQ(record->Position, 2);
    ASSERT_EQ(record->Features.Count, 2);
    EXPECT_EQ(record->Features.Items[0].SizeA, 64);
    EXPECT_EQ(record->Features.Items[0].SizeB, 32);
    EXPECT_EQ(record->Features.Items[1].SizeA, 16);
    EXPECT_EQ(record->Features.Items[1].SizeB, 16);
    EXPECT_GT(record->Quality, 64);
    ASSERT_EQ(extraction.details.BoundaryAvailable, 1);
    // Point 0 is the rightmost, point 8 the top of the iris.
    EXPECT_NEAR(extraction.details.BoundaryPoints[0].X, shape.iris.x + shape.iris.r, 4);
    // The 32 points go round the full circle, so point 8 is 8 * 360 / 32 = 90 degrees from point
    // 0. Image y grows downwards, which puts the top at the centre's y minus the radius.
    EXPECT_NEAR(extraction.details.BoundaryPoints[8].Y, shape.iris.y - shape.iris.r, 6);
  }
}

// Two ways to have no iris: a flat gray picture with no edges at all, and an eye whose iris radius
// is only 12 pixels more than the pupil's. The call itself still succeeds, without a record or
// boundary points.
TEST(ExtractTest, NoIrisIsAStatusNotAnError) {
  EyeShape thinRing;
  thinRing.iris = {thinRing.pupil.x, thinRing.pupil.y, thinRing.pupil.r + 12};
  const ObjectOwner extractor = Extractor();
  for (const ObjectOwner& image :
       {GrayImage(320, 280, std::vector<std::uint8_t>(320 * 280, 128)), EyeImage(thinRing)}) {
    Extraction extraction = Extract(extractor.get(), image.get());
    EXPECT_EQ(extraction.result, N_OK);
    EXPECT_EQ(extraction.status, NEE_EXTRACTION_STATUS_NO_IRIS);
    EXPECT_EQ(extraction.record, nullptr);
    EXPECT_EQ(extraction.details.BoundaryAvailable, 0);
  }
}

// Each call has one unsuitable argument among valid ones, so the error can be traced to it. The 77
// in status is a marker: finding it unchanged shows that a refused call does not write its
// outputs.
TEST(ExtractTest, ArgumentsAreCheckedBeforeAnythingHappens) {
  const ObjectOwner extractor = Extractor();
  const NByte one = 1;
  const ObjectOwner narrowRange = GrayImage(64, 64, std::vector<std::uint8_t>(64 * 64), &one);
  NInt status = 77;
  HNObject hRecord = nullptr;
  EXPECT_EQ(NeeExtract(extractor.get(), narrowRange.get(), 0, nullptr, &status, &hRecord),
            N_E_ARGUMENT);
  EXPECT_EQ(testsupport::LastMessage(), u"The specified hImage has non-default min or max value");
  EXPECT_EQ(status, 77);
  const ObjectOwner image = GrayImage(64, 64, std::vector<std::uint8_t>(64 * 64));
  EXPECT_EQ(NeeExtract(nullptr, image.get(), 0, nullptr, &status, &hRecord), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hExtractor is NULL", u"hExtractor");
  // An image handle stands in for the extractor: a live object of the wrong type, which a null
  // check alone would let through.
  EXPECT_EQ(NeeExtract(image.get(), image.get(), 0, nullptr, &status, &hRecord), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hExtractor type is not the one that is expected",
                    u"hExtractor");
  HNImage hColour = nullptr;
  ASSERT_EQ(NImageCreate(NPF_RGB24, 64, 64, 0, 0, 0, &hColour), N_OK);
  const ObjectOwner colour(hColour);
  EXPECT_EQ(NeeExtract(extractor.get(), colour.get(), 0, nullptr, &status, &hRecord), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, nfeatures::texts::kImageNotGray8, u"hImage");
  EXPECT_EQ(NeeExtract(extractor.get(), image.get(), 0, nullptr, nullptr, &hRecord),
            N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pExtractionStatus is NULL", u"pExtractionStatus");
  EXPECT_EQ(NeeExtract(extractor.get(), image.get(), 0, nullptr, &status, nullptr),
            N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pHRecord is NULL", u"pHRecord");
  EXPECT_EQ(status, 77);
}

// Pictures without an eye, with either boundary model, in bounded time and
// clean under the sanitizers: none gives a record, either as status 2 or as
// a failure code (a tiny image reaching the contour fit). Noise, a face and
// a fingerprint hold circles that pass the size checks; the gray levels
// around them show no eye, so they end with status 2.
TEST(ExtractTest, PicturesWithoutAnEyeEndCleanly) {
  const std::string face = "faces/orl/s1/1.pgm";
  const std::string finger = "fingerprints/fvc2002/DB1_B/101_1.tif";
  SKIP_WITHOUT_SHARED_DATA(face);
  SKIP_WITHOUT_SHARED_DATA(finger);
  const iristest::Picture facePhoto = iristest::ReadPgm(testsupport::SharedDataPath(face).string());
  // Stops here if no photo was loaded, so that an empty picture does not pass as a face without an
  // iris. The fingerprint gets the same check.
  ASSERT_GT(facePhoto.width, 0);
  // Not const, because its pixels are moved into the case table below; only the table's copy may
  // be used after that.
  facetest::GrayPhoto print = facetest::LoadGrayPhoto(testsupport::SharedDataPath(finger));
  ASSERT_GT(print.width, 0);
  struct Case {
    const char* name;
    iristest::Picture picture;
  };
  const Case cases[] = {
      {"all white", iristest::Filled(320, 280, 255)},
      {"all black", iristest::Filled(320, 280, 0)},
      {"noise", iristest::Noise(320, 280)},
      {"1 x 1", iristest::Filled(1, 1, 90)},
      {"16 x 16 noise", iristest::Noise(16, 16)},
      {"31 x 31 noise", iristest::Noise(31, 31)},
      {"4000 x 3000", iristest::LargeFrame()},
      {"face photo", facePhoto},
      {"fingerprint", {print.width, print.height, std::move(print.pixels)}},
  };
  for (const bool useSnakes : {true, false}) {
    const ObjectOwner extractor = Extractor(useSnakes);
    for (const Case& c : cases) {
      // The huge frame is most of this test's time under the sanitizers;
      // one pass, on the longer road with contours, shows its end.
      if (!useSnakes && c.picture.width > 1000) continue;
      SCOPED_TRACE(testing::Message() << c.name << (useSnakes ? ", contours" : ", circles"));
      const ObjectOwner image = GrayImage(c.picture.width, c.picture.height, c.picture.pixels);
      const Extraction extraction = Extract(extractor.get(), image.get());
      EXPECT_EQ(extraction.record, nullptr);
      // Status and details are compared only after success. A failure code is accepted as it
      // stands, as long as no record came with it.
      if (NSucceeded(extraction.result)) {
        EXPECT_EQ(extraction.status, NEE_EXTRACTION_STATUS_NO_IRIS);
        EXPECT_EQ(extraction.details.BoundaryAvailable, 0);
      }
    }
  }
}

// The details are optional, and two threads extracting at once give the
// same records as one thread alone.
TEST(ExtractTest, RecordsDoNotDependOnDetailsOrThreads) {
  const EyeShape shape;
  const ObjectOwner image = EyeImage(shape);
  const ObjectOwner extractor = Extractor();
  const Extraction reference = Extract(extractor.get(), image.get());
  ASSERT_EQ(reference.status, NEE_EXTRACTION_STATUS_EXTRACTED);
  const std::vector<NByte> expected = StoredForm(reference.record.get());

  // Calls NeeExtract directly to pass null details. The position must be 1, the default Extract
  // used for the reference, or the stored bytes could differ for that reason alone.
  NInt status = 0;
  HNObject hRecord = nullptr;
  ASSERT_EQ(NeeExtract(extractor.get(), image.get(), 1, nullptr, &status, &hRecord), N_OK);
  const ObjectOwner withoutDetails(hRecord);
  EXPECT_EQ(StoredForm(withoutDetails.get()), expected);

  // Sized before the threads start, so the elements do not move while references to them are in
  // use. Each thread writes its own element, which needs no lock.
  std::vector<std::vector<NByte>> fromThreads(2);
  std::vector<std::thread> threads;
  for (std::vector<NByte>& stored : fromThreads) {
    // Capturing stored by reference binds to the vector element it refers to, not to the loop
    // variable, so it stays valid after the iteration ends. The extractor and image are
    // deliberately shared by both threads.
    threads.emplace_back([&] {
      const Extraction extraction = Extract(extractor.get(), image.get());
      // Without a record the slot stays empty, and the comparison after the joins reports the
      // mismatch.
      if (extraction.record) stored = StoredForm(extraction.record.get());
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<NByte>& stored : fromThreads) EXPECT_EQ(stored, expected);
}

}  // namespace
