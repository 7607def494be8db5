// Images that hold no print, or hold one badly, end with a status (and for
// 90 and 100 no record) or a result code, and the blank ones never pass as
// a template.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "NFExtractor.h"
#include "biorecords/NFRecordLayout.h"
#include "extractors/finger/FingerTestSupport.h"
#include "extractors/finger/PrintImages.h"
#include "support/SharedData.h"

namespace fingertest {
namespace {

struct Outcome {
  NResult result;
  NfeExtractionStatus status;
  bool hasRecord;
};

Outcome ExtractFrom(HNImage hImage) {
  const ObjectPtr extractor = MakeExtractor();
  NfeExtractionStatus status{};
  HNObject hRecord = nullptr;
  const NResult result = NfeExtract(extractor.get(), hImage, 1, 0, &status, &hRecord);
  const nfeatures::ObjectOwner record(hRecord);
  return {result, status, hRecord != nullptr};
}

NInt Noise(NInt x, NInt y) { return static_cast<NInt>(std::minstd_rand(static_cast<unsigned>(y * 65537 + x))() & 255); }

TEST(BadInput, ImagesWithoutAPrintEndWithoutATemplate) {
  struct Case {
    const char* what;
    NUInt width;
    NUInt height;
    NInt (*value)(NInt, NInt);
  };
  const Case cases[] = {
      {"all white", 300, 300, [](NInt, NInt) { return 255; }},
      {"all black", 300, 300, [](NInt, NInt) { return 0; }},
      {"random noise", 300, 300, Noise},
      {"1 x 1", 1, 1, [](NInt, NInt) { return 0; }},
      {"16 x 16", 16, 16, Noise},
      {"31 x 31", 31, 31, Noise},
      {"65535 x 8", 65535, 8, Noise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const nfeatures::ObjectOwner image = GrayImage(c.width, c.height, 500, c.value);
    const Outcome outcome = ExtractFrom(image.get());
    ASSERT_EQ(outcome.result, N_OK);
    EXPECT_NE(outcome.status, nfeesTemplateCreated);
    EXPECT_FALSE(outcome.hasRecord);
  }
}

// A real print inverted (white ridges) and inside a wide dark frame: a
// status and a record only with status 1.
TEST(BadInput, InvertedAndFramedPrintsEndWithAStatus) {
  constexpr char kPrint[] = "fingerprints/fvc2002/DB1_B/101_1.tif";
  SKIP_WITHOUT_SHARED_DATA(kPrint);
  const nfeatures::ObjectOwner print = LoadPrint(testsupport::SharedDataPath(kPrint), 500);
  const NImage& source = nraster::ImageOf(print.get());
  const auto pixel = [&](NInt x, NInt y) {
    return static_cast<NInt>(static_cast<const NByte*>(source.planes[0])[static_cast<std::size_t>(y) * source.stride + x]);
  };
  const auto width = static_cast<NInt>(source.width), height = static_cast<NInt>(source.height);
  const nfeatures::ObjectOwner inverted = GrayImage(source.width, source.height, 500,
                                              [&](NInt x, NInt y) { return 255 - pixel(x, y); });
  const nfeatures::ObjectOwner framed = GrayImage(source.width + 200, source.height + 200, 500, [&](NInt x, NInt y) {
    const bool inside = x >= 100 && y >= 100 && x < width + 100 && y < height + 100;
    return inside ? pixel(x - 100, y - 100) : 10;
  });
  for (const HNImage hImage : {inverted.get(), framed.get()}) {
    const Outcome outcome = ExtractFrom(hImage);
    ASSERT_EQ(outcome.result, N_OK);
    EXPECT_EQ(outcome.hasRecord, outcome.status == nfeesTemplateCreated);
  }
}

// A crop of a real print declared at a tenth of its resolution would be
// resampled to 2560 x 2560 pixels, more than a finger covers: refused with
// nothing made. At 250 pixels per inch, doubled, it is extracted.
TEST(BadInput, ARealPrintDeclaredAtALowResolutionIsRefusedPastAFingersArea) {
  constexpr char kPrint[] = "hostile/print-256x256-declared-50ppi.pgm";
  SKIP_WITHOUT_SHARED_DATA(kPrint);
  std::ifstream file(testsupport::SharedDataPath(kPrint), std::ios::binary);
  std::string magic;
  NUInt width = 0, height = 0, maximum = 0;
  file >> magic >> width >> height >> maximum;
  file.get();
  std::vector<char> pixels(std::size_t{width} * height);
  file.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  ASSERT_TRUE(file && magic == "P5" && maximum == 255);
  const auto pixel = [&](NInt x, NInt y) { return static_cast<NInt>(static_cast<NByte>(pixels[y * width + x])); };

  for (const float ppi : {50.0f, 100.0f}) {
    const nfeatures::ObjectOwner image = GrayImage(width, height, ppi, pixel);
    const ObjectPtr extractor = MakeExtractor();
    NfeExtractionStatus status{};
    HNObject hRecord = nullptr;
    EXPECT_EQ(NfeExtract(extractor.get(), image.get(), 0, 0, &status, &hRecord), N_E_ARGUMENT_OUT_OF_RANGE) << ppi;
    EXPECT_EQ(hRecord, nullptr);
  }
  const nfeatures::ObjectOwner image = GrayImage(width, height, 250, pixel);
  EXPECT_EQ(ExtractFrom(image.get()).result, N_OK);
}

}  // namespace
}  // namespace fingertest
