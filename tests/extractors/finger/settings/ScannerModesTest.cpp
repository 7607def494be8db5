#include <gtest/gtest.h>

#include "extractors/finger/FingerTestSupport.h"
#include "finger/settings/ScannerModes.h"

namespace fingertest {
namespace {

// The values the presets tune, in both groups; the rest of a group stays at
// General under every mode.
struct Tuned {
  NInt tweaks;
  NInt orientsMinModule;
  NInt badAreaMinCoherence;
  NInt binarizationThreshold1;
  NInt binarizationThreshold2;
  NInt lightTweaks;
  NInt lightOrientsMinModule;
  NInt lightBadAreaMinCoherence;
  NInt lightOrientsWindow;
  NInt lightOrientFilteringWindow;
};

constexpr Tuned kGeneral = {0, 70, 60, 130, 115, 0, 70, 70, 6, 6};

Tuned Read(const ObjectPtr& e) {
  return {Get(e, NFE_PARAMETER_PARAMS_UAREU4K_TWEAKS),
          Get(e, NFE_PARAMETER_PARAMS_ORIENTS_MIN_MODULE),
          Get(e, NFE_PARAMETER_PARAMS_BAD_AREA_MIN_COHERENCE),
          Get(e, NFE_PARAMETER_PARAMS_BINARIZATION_THRESHOLD1),
          Get(e, NFE_PARAMETER_PARAMS_BINARIZATION_THRESHOLD2),
          Get(e, NFE_PARAMETER_LIGHT_PARAMS_UAREU4K_TWEAKS),
          Get(e, NFE_PARAMETER_LIGHT_PARAMS_ORIENTS_MIN_MODULE),
          Get(e, NFE_PARAMETER_LIGHT_PARAMS_BAD_AREA_MIN_COHERENCE),
          Get(e, NFE_PARAMETER_LIGHT_PARAMS_ORIENTS_WINDOW),
          Get(e, NFE_PARAMETER_LIGHT_PARAMS_ORIENT_FILTERING_WINDOW)};
}

void ExpectTuned(const Tuned& actual, const Tuned& expected) {
  EXPECT_EQ(actual.tweaks, expected.tweaks);
  EXPECT_EQ(actual.orientsMinModule, expected.orientsMinModule);
  EXPECT_EQ(actual.badAreaMinCoherence, expected.badAreaMinCoherence);
  EXPECT_EQ(actual.binarizationThreshold1, expected.binarizationThreshold1);
  EXPECT_EQ(actual.binarizationThreshold2, expected.binarizationThreshold2);
  EXPECT_EQ(actual.lightTweaks, expected.lightTweaks);
  EXPECT_EQ(actual.lightOrientsMinModule, expected.lightOrientsMinModule);
  EXPECT_EQ(actual.lightBadAreaMinCoherence, expected.lightBadAreaMinCoherence);
  EXPECT_EQ(actual.lightOrientsWindow, expected.lightOrientsWindow);
  EXPECT_EQ(actual.lightOrientFilteringWindow, expected.lightOrientFilteringWindow);
}

struct ModeCase {
  NUInt mode;
  Tuned tuned;
};

TEST(ScannerModes, EachModeTunesItsRowsOnly) {
  constexpr ModeCase kCases[] = {
      // 401 stays General although 400 changes four values.
      {401, kGeneral},
      {400, {0, 70, 30, 145, 115, 0, 70, 70, 6, 6}},
      // 800 has a Params row only.
      {800, {0, 40, 40, 130, 115, 0, 70, 70, 6, 6}},
      {810, {0, 40, 40, 130, 115, 0, 40, 40, 6, 6}},
      // 100 switches the edge treatment on in both groups.
      {100, {1, 70, 60, 130, 115, 1, 80, 70, 8, 8}},
      {300, {0, 50, 80, 102, 92, 0, 70, 70, 6, 6}},
      {1100, {0, 40, 50, 130, 115, 0, 60, 80, 6, 6}},
      {2100, kGeneral},
  };
  for (const ModeCase& c : kCases) {
    SCOPED_TRACE(c.mode);
    const ObjectPtr extractor = MakeExtractor();
    ASSERT_EQ(Set(extractor, NFE_PARAMETER_MODE, static_cast<NInt>(c.mode)), N_OK);
    ExpectTuned(Read(extractor), c.tuned);
    // Setting the same mode again gives the same values.
    ASSERT_EQ(Set(extractor, NFE_PARAMETER_MODE, static_cast<NInt>(c.mode)), N_OK);
    ExpectTuned(Read(extractor), c.tuned);
  }
}

// The core refuses an unnamed value of an enumeration before the setter;
// stored by any other way, the presets treat it as General.
TEST(ScannerModes, AModeOutsideTheTableBehavesAsGeneral) {
  const ObjectPtr extractor = MakeExtractor();
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_MODE, 100), N_OK);
  EXPECT_EQ(Set(extractor, NFE_PARAMETER_MODE, 5), N_E_INVALID_ENUM_ARGUMENT);
  NFExtractor& fields = FieldsOf(extractor);
  fields.Mode = 5;
  nfe::NfeApplyModeParams(fields);
  nfe::NfeApplyModeLightParams(fields);
  ExpectTuned(Read(extractor), kGeneral);
}

TEST(ScannerModes, TheTableListsTheModesInOrder) {
  NUInt previous = 0;
  for (int i = 1; i < nfe::kScannerModeCount; ++i) {
    EXPECT_GT(nfe::kScannerModes[i].value, previous);
    previous = nfe::kScannerModes[i].value;
  }
  EXPECT_EQ(nfe::kScannerModes[0].value, 0U);
  EXPECT_EQ(previous, 2100U);
}

}  // namespace
}  // namespace fingertest
