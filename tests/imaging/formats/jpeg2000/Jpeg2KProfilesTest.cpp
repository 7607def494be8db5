// The save profiles: the coding each gives, the images each refuses with its
// message, and the resolution count the face profiles compute.
#include <openjpeg.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "formats/jpeg2000/Jpeg2KCodec.h"
#include "imaging/formats/jpeg2000/Jpeg2KTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace {

using jpeg2ktest::Owned;
using nraster::Jpeg2KGetProfileParams;
using nraster::Jpeg2KSaveParams;

// kGray4 is too shallow for the face profiles; kGray16 is too deep for profile 1000 but within the
// range of profile 2000.
constexpr NPixelFormat kGray4 = 0x00201001u;
constexpr NPixelFormat kGray16 = 0x00401001u;

// No samples are written, since the profile parameters tested here depend on the format and the
// size.
HNImage Image(NPixelFormat pixelFormat, NUInt width, NUInt height) {
  HNImage image = nullptr;
  EXPECT_EQ(NImageCreate(pixelFormat, width, height, 0, 0, 0, &image), N_OK);
  return image;
}

// Just the first layerCount entries count, so comparing the result checks the number of layers
// together with their rates.
std::vector<float> RatesOf(const Jpeg2KSaveParams& params) {
  return {params.rates, params.rates + params.layerCount};
}

// The vectors are compared with ==, without a tolerance, so these must be the exact float values
// the profile stores.
const std::vector<float> kFingerprintRates = {14.545454f, 22.857143f, 32.0f,  53.333332f, 80.0f,
                                              133.33334f, 200.0f,     320.0f, 533.33337f};

TEST(Jpeg2KProfilesTest, EachProfileGivesItsCoding) {
  struct Case {
    NInt profile;
    NInt irreversible;
    NInt resolutionCount;
    NInt progressionOrder;
    std::vector<float> rates;
  };
  // The lossy face profile puts a layer of rate 10 before the fingerprint rates, which makes ten
  // layers; the save check tested below refuses eleven.
  std::vector<float> faceLossyRates = {10.0f};
  faceLossyRates.insert(faceLossyRates.end(), kFingerprintRates.begin(), kFingerprintRates.end());
  // 1234 stands for a number that is no known profile: it gets the coding of profile 0 and no
  // error.
  const Case cases[] = {
      {0, 0, 6, OPJ_LRCP, {10.0f}},
      {1234, 0, 6, OPJ_LRCP, {10.0f}},
      {1000, 1, 6, OPJ_RPCL, kFingerprintRates},
      // 640, 320, 160, 80, then 40 after four halvings.
      {2000, 1, 4, OPJ_RLCP, faceLossyRates},
      {2001, 0, 4, OPJ_RLCP, {0.0f}},
  };
  // One image serves all the cases: 8-bit grayscale is the one kind profile 1000 accepts, and the
  // larger side of 640 fixes the count of the face profiles.
  const Owned image(Image(NPF_GRAY8, 640, 480));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    // Zeroed parameters have no layers, so RatesOf would return an empty vector if a profile left
    // layerCount unset. Even the expected {0.0f} of profile 2001 therefore needs one layer to be
    // written.
    Jpeg2KSaveParams params{};
    ASSERT_EQ(Jpeg2KGetProfileParams(image.get(), &params, c.profile), N_OK);
    EXPECT_EQ(params.irreversible, c.irreversible);
    EXPECT_EQ(params.resolutionCount, c.resolutionCount);
    EXPECT_EQ(params.progressionOrder, c.progressionOrder);
    EXPECT_EQ(RatesOf(params), c.rates);
  }
}

TEST(Jpeg2KProfilesTest, TheDefaultProfileIsOpenJpegsDefaultCoding) {
  opj_cparameters_t defaults;
  // The values come from the OpenJPEG library the tests link with, so a release with other
  // defaults fails here. Rates are not compared; the rate of 10 is checked for profile 0 in the
  // test above.
  opj_set_default_encoder_parameters(&defaults);
  EXPECT_EQ(nraster::kJpeg2KDefaultSaveParams.irreversible, defaults.irreversible);
  EXPECT_EQ(nraster::kJpeg2KDefaultSaveParams.resolutionCount, defaults.numresolution);
  EXPECT_EQ(nraster::kJpeg2KDefaultSaveParams.progressionOrder, defaults.prog_order);
}

TEST(Jpeg2KProfilesTest, FaceProfilesCountHalvingsOfTheLargerSideDownTo64) {
  // Halving rounds down and stops at 64 or less: 129 gives 64 after one step, 257 gives 128 and 64
  // after two, and 4000 gives 2000, 1000, 500, 250, 125 and 62 after six. The cases 10 x 129 and
  // 10 x 257 show that the height counts when it is the larger side.
  const struct {
    NUInt width, height;
    NInt count;
  } cases[] = {{64, 64, 0},  {65, 10, 1},   {10, 129, 1},
               {10, 257, 2}, {128, 128, 1}, {4000, 3000, 6}};
  for (const auto& c : cases) {
    const Owned image(Image(NPF_RGB24, c.width, c.height));
    for (const NInt profile : {2000, 2001}) {
      Jpeg2KSaveParams params{};
      ASSERT_EQ(Jpeg2KGetProfileParams(image.get(), &params, profile), N_OK);
      EXPECT_EQ(params.resolutionCount, c.count) << c.width << " x " << c.height;
    }
  }
}

TEST(Jpeg2KProfilesTest, ProfilesRefuseImagesTheyDoNotApplyTo) {
  const struct {
    NPixelFormat pixelFormat;
    NInt profile;
    const char16_t* message;
  } refusals[] = {
      {NPF_RGB24, 1000,
       u"Profile Fingerprint1000ppi can be applied only to grayscale images with 8 bit depth"},
      {kGray16, 1000,
       u"Profile Fingerprint1000ppi can be applied only to grayscale images with 8 bit depth"},
      {NPF_GRAY1, 2000, u"Profile FaceLossy can be applied only to images with 8-16 bit depth"},
      {kGray4, 2001, u"Profile FaceLossless can be applied only to images with 8-16 bit depth"},
  };
  for (const auto& refusal : refusals) {
    const Owned image(Image(refusal.pixelFormat, 4, 4));
    Jpeg2KSaveParams params{};
    EXPECT_EQ(Jpeg2KGetProfileParams(image.get(), &params, refusal.profile), N_E_FORMAT);
    // The last argument is empty because a refused format names no parameter, unlike the argument
    // errors in ArgumentsAreChecked, which name hImage.
    EXPECT_LAST_ERROR(N_E_FORMAT, refusal.message, u"");
    // The exports refuse the same way before they create anything.
    codectest::FreedBlock buffer;
    NSizeType size = 0;
    EXPECT_EQ(
        Jpeg2KSaveImageToMemoryWithProfile(image.get(), refusal.profile, &buffer.block, &size),
        N_E_FORMAT);
    EXPECT_EQ(testsupport::LastMessage(), refusal.message);
  }
  // 8 to 16 bits per sample, whatever the channels.
  for (const NPixelFormat accepted : {NPF_RGB48, kGray16, NPF_RGB24}) {
    const Owned image(Image(accepted, 4, 4));
    Jpeg2KSaveParams params{};
    EXPECT_EQ(Jpeg2KGetProfileParams(image.get(), &params, 2000), N_OK);
  }
}

TEST(Jpeg2KProfilesTest, ArgumentsAreChecked) {
  Jpeg2KSaveParams params{};
  EXPECT_EQ(Jpeg2KGetProfileParams(nullptr, &params, 0), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hImage is NULL", u"hImage");
  // A memory stream is a valid object of another type, so it passes the null check and reaches the
  // type check, which reports N_E_ARGUMENT instead of N_E_ARGUMENT_NULL.
  HNStream stream = nullptr;
  ASSERT_EQ(NMemoryStreamCreate(&stream), N_OK);
  const Owned notAnImage(stream);
  EXPECT_EQ(Jpeg2KGetProfileParams(notAnImage.get(), &params, 0), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"hImage type is not the one that is expected", u"hImage");
  const Owned image(Image(NPF_GRAY8, 4, 4));
  EXPECT_EQ(Jpeg2KGetProfileParams(image.get(), nullptr, 0), N_E_ARGUMENT_NULL);
}

TEST(Jpeg2KProfilesTest, TheSaveCheckRefusesLayersAndRatesTheCoderCannotUse) {
  const Owned image(Image(NPF_GRAY8, 4, 4));
  // The first three cases have a usable rate and a bad layer count, the others one layer and a bad
  // rate. NaN needs its own case because it compares false with everything, so a test for rates
  // below zero alone would let it through.
  const struct {
    NInt layerCount;
    float rate;
  } refused[] = {{0, 10}, {-1, 10}, {11, 10}, {1, -1}, {1, NAN}, {1, INFINITY}};
  for (const auto& r : refused) {
    // Starting from the default parameters, which the end of this test shows to be accepted,
    // leaves the layer count or the rate as the one cause of a refusal.
    Jpeg2KSaveParams params = nraster::kJpeg2KDefaultSaveParams;
    params.layerCount = r.layerCount;
    std::fill(std::begin(params.rates), std::end(params.rates), r.rate);
    NBool canSave = NTrue;
    EXPECT_EQ(nraster::Jpeg2KCheckCanSave(image.get(), params, &canSave), N_E_ARGUMENT)
        << r.layerCount << " layers at " << r.rate;
  }
  // Set to false first, so that the final expectation holds only if the call itself stores true.
  NBool canSave = NFalse;
  EXPECT_EQ(nraster::Jpeg2KCheckCanSave(image.get(), nraster::kJpeg2KDefaultSaveParams, &canSave),
            N_OK);
  EXPECT_TRUE(canSave);
}

}  // namespace
