/*
 * Reads and writes extractor parameters by id through the object interface and compares the
 * results with expected values. Two tables hold the defaults, and one helper checks a whole
 * extractor against them, both when it is new and after a reset. The other tests cover refused
 * values, values that a palm extractor blocks, the rewriting of settings by a mode change,
 * enumeration names and copying between extractors. Tests that change parameters do so on
 * extractors they make themselves, so they need no order among themselves. Within a test the order
 * counts, because setting the mode overwrites earlier caller values.
 */
#include <gtest/gtest.h>

#include <string>

#include "extractors/finger/FingerTestSupport.h"
#include "support/ErrorTestSupport.h"

namespace fingertest {
namespace {

// Holds both expected values in one row, so that a parameter whose default depends on the kind,
// such as id 110 with 255 for finger and 65535 for palm, stays a single entry.
struct TopLevelDefault {
  NInt id;
  NInt finger;
  NInt palm;
};

// The top-level defaults as the parameter table lists them, finger and palm
// columns.
constexpr TopLevelDefault kTopLevelDefaults[] = {
    {1, 0, 0},                      // EnableBlockedParams
    {200, 1, 1},                    // Crop
    {201, 50, 50},                  // CropMaxVariance
    {211, 2147483647, 2147483647},  // MaxCroppedWidth
    {212, 2147483647, 2147483647},  // MaxCroppedHeight
    {221, 500, 500},                // ProcHorzResolution
    {222, 500, 500},                // ProcVertResolution
    {230, 1, 1},                    // HelpStretch
    {1000, 0, 0},                   // Mode
    {130, 1, 0},                    // ExtractSingularPoints
    {111, 0, 0},                    // ExtractQualities
    {112, 1, 1},                    // ExtractCurvatures
    {113, 1, 1},                    // ExtractGs
    {120, 6, 6},                    // ExtractedRidgeCounts
    {119, 10, 100},                 // MinMinutiaCount
    {110, 255, 65535},              // MaxMinutiaCount
    {131, 15, 255},                 // MaxCoreCount
    {132, 15, 255},                 // MaxDeltaCount
    {133, 15, 255},                 // MaxDoubleCoreCount
    {100, 256, 0},                  // TemplateSize
    {140, 0, 0},                    // ExtractMinutiaType
    {900, 1, 0},                    // UseQuality
    {990, 1, 0},                    // UseSubRecordQualities
    {901, 11, 11},                  // SelfMatchMaximalRotation
    {910, 100, 0},                  // QualityThreshold
    {955, 1, 1},                    // SelfMatchNfmUseNeighborRidgeCounts
    {962, 1, 1},                    // SelfMatchNfmUseCurvatures
    {964, 1, 1},                    // SelfMatchNfmUseGs
    {190, 1, 1},                    // ReturnedImage
    {300, 60, 60},                  // GeneralizationThreshold
    {301, 128, 128},                // GeneralizationMaximalRotation
    {319, 10, 100},                 // GeneralizationMinMinutiaCount
};

// Pairs a value of the Params group with its LightParams twin, whose id is larger by 10000 (10402
// and 20402). A side with id -1 is skipped, so the default beside it is not read. Ids 11403 and
// 21403 stand in separate rows although they differ by 10000, because the table gives them
// different names.
struct GroupDefault {
  NInt paramsId;
  NInt paramsDefault;
  NInt lightId;
  NInt lightDefault;
};

// The group rows of the parameter table (-1: the group has no such value).
constexpr GroupDefault kGroupDefaults[] = {
    {10210, 0, 20210, 0},      // UareU4KTweaks
    {10211, 230, 20211, 230},  // UareU4KEdgesMinWhite
    {10212, 5, 20212, 5},      // UareU4KEdgesWindow
    {10213, 30, 20213, 30},    // UareU4KEdgesPercent
    {10214, 2, 20214, 2},      // UareU4KEdgesSmoothWindow
    {10301, 0, -1, -1},        // WienerFirst
    {10401, 4, 20401, 2},      // NormalizationSmoothingWindow
    {10402, 128, 20402, 64},   // NormalizationWindow
    {10500, 0, 20500, 0},      // UseOldOrients
    {10501, 12, 20501, 6},     // OrientsWindow
    {10502, 70, 20502, 70},    // OrientsMinModule
    {10511, 16, 20511, 8},     // BadAreaWindow
    {10512, 60, 20512, 70},    // BadAreaMinCoherence
    {10513, 16, 20513, 8},     // BadAreaSPDistance
    {10541, 2, 20541, 2},      // SPCurvatureWindow
    {10542, 40, 20542, 20},    // SPDirectionRadius
    {10600, 1, 20600, 1},      // UseGImage
    {10601, 16, 20601, 16},    // GImageWindow
    {10602, 16, 20602, 16},    // GImageSmoothingWindow
    {10701, 3, 20701, 1},      // BinarizationWindow1
    {10702, 5, 20702, 2},      // BinarizationWindow2
    {10703, 7, 20703, 3},      // BinarizationWindow3
    {10711, 130, 20711, 160},  // BinarizationThreshold1
    {10712, 115, 20712, 140},  // BinarizationThreshold2
    {10801, 12, 20801, 6},     // OrientFilteringWindow
    {10802, 2, 20802, 3},      // OrientFilteringIterations
    {10901, 12, -1, -1},       // FilteringOrientsWindow
    {10902, 255, -1, -1},      // FilteringMaxCoherence
    {10903, 245, -1, -1},      // FilteringMinCoherence
    {10911, 0, -1, -1},        // FilteringNecessaryIterations
    {10912, 4, -1, -1},        // FilteringAdditionalIterations
    {11001, 6, 21001, 6},      // SkeletonizationMaxIterations
    {11101, 10, 21101, 5},     // LinesEliminationTraceLength
    {11102, 4, 21102, 3},      // LinesEliminationMinLength
    {11103, 15, 21103, 8},     // LinesEliminationWindow
    {11104, 117, 21104, 117},  // LinesEliminationDirDiff
    {11201, 30, 21201, 15},    // EyesEliminationTraceLength
    {11202, 117, 21202, 117},  // EyesEliminationDir1
    {11203, 100, 21203, 100},  // EyesEliminationDir2
    {11204, 75, 21204, 75},    // EyesEliminationDir3
    {11205, 53, 21205, 53},    // EyesEliminationDir4
    {11206, 32, 21206, 32},    // EyesEliminationDir5
    {11207, 10, 21207, 5},     // EyesEliminationLength1
    {11208, 15, 21208, 8},     // EyesEliminationLength2
    {11209, 5, 21209, 3},      // EyesEliminationLength3
    {11210, 3, 21210, 2},      // EyesEliminationLengthT
    {11211, 43, 21211, 43},    // EyesEliminationDirDiff
    {11301, 20, 21301, 10},    // LineTraceLength
    {11302, 20, 21302, 9},     // EndMinLength
    {11303, 10, 21303, 5},     // BranchMinLength
    {11304, 0, 21304, 0},      // TraceCorrectLength
    {11305, 0, 21305, 0},      // UseOldDirCompute
    {11306, 1, 21306, 1},      // UseBranchHeuristics
    {11311, 16, 21311, 8},     // MinutiaQualityWindow
    {11321, 10, 21321, 5},     // MinutiaCurvatureWindow
    {11401, 15, 21401, 8},     // BadMinutiaeDistance
    {11402, 5, 21402, 5},      // BadMinutiaeCount
    {11403, 3, -1, -1},        // BadMinutiaeEndsDistance
    {-1, -1, 21403, 3},        // BadMinutiaeTwoDistance
    {11404, 6, -1, -1},        // BadMinutiaeBifurcationsDistance
    {11405, 21, -1, -1},       // BadMinutiaeDirDiff
    {11406, 10, 21406, 5},     // BadMinutiaeEdgeDistance
    {18000, 1, 28000, 1},      // RidgeCountsPWA
    {18001, 4, 28001, 2},      // RidgeCountsWindow
    {18002, 10, 28002, 5},     // RidgeCountsEdge
    {19200, 0, 29200, 0},      // DoNotInvertInvertedMinutiaTypes
};

// Uses EXPECT rather than ASSERT, so one run reports all the wrong defaults, each with its id.
// Only the top-level table depends on isPalm; the group values must be the same for both kinds.
void ExpectDefaults(const ObjectPtr& extractor, bool isPalm) {
  for (const TopLevelDefault& row : kTopLevelDefaults) {
    EXPECT_EQ(Get(extractor, row.id), isPalm ? row.palm : row.finger) << "id " << row.id;
  }
  for (const GroupDefault& row : kGroupDefaults) {
    // The two sides are tested separately because a row may have either one missing: 10301 exists
    // only in Params, 21403 only in LightParams.
    if (row.paramsId != -1) {
      EXPECT_EQ(Get(extractor, row.paramsId), row.paramsDefault) << "id " << row.paramsId;
    }
    if (row.lightId != -1) {
      EXPECT_EQ(Get(extractor, row.lightId), row.lightDefault) << "id " << row.lightId;
    }
  }
}

// The parameter is the isPalm flag that is handed to MakeExtractor: true makes a palm extractor.
class ExtractorKind : public testing::TestWithParam<bool> {};

// Nothing is set before the table check, so the values read are those that creation alone leaves
// behind.
TEST_P(ExtractorKind, EveryDefaultReadsBackThroughTheParameterInterface) {
  const bool isPalm = GetParam();
  const ObjectPtr extractor = MakeExtractor(isPalm);
  ExpectDefaults(extractor, isPalm);
  // Starts as NFalse, so a query that returned N_OK without writing its result would fail in the
  // palm run.
  NBool palm = NFalse;
  ASSERT_EQ(NfeIsPalm(extractor.get(), &palm), N_OK);
  EXPECT_EQ(palm != 0, isPalm);
}

// Moves three settings away from their defaults before the reset. UseOldOrients matters most here:
// a mode change leaves it alone, so its return to 0 shows that a reset does more than apply the
// mode 0 preset again.
TEST_P(ExtractorKind, ResetAfterChangesRestoresTheDefaultsAndModeGeneral) {
  const bool isPalm = GetParam();
  const ObjectPtr extractor = MakeExtractor(isPalm);
  // The mode goes first because setting it rewrites preset values; the two single changes then
  // come on top of it.
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_MODE, 100), N_OK);
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_MIN_MINUTIA_COUNT, 3), N_OK);
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_PARAMS_USE_OLD_ORIENTS, 1), N_OK);
  ASSERT_EQ(NObjectReset(extractor.get()), N_OK);
  EXPECT_EQ(Get(extractor, NFE_PARAMETER_MODE), 0);
  ExpectDefaults(extractor, isPalm);
}

// Bool() yields false and true, so each TEST_P above runs once for a finger and once for a palm
// extractor.
INSTANTIATE_TEST_SUITE_P(FingerAndPalm, ExtractorKind, testing::Bool());

// The type is asked without an object, so there is no kind to choose a column by. The answer is
// 15, the finger default of MaxCoreCount, and not the palm default 255.
TEST(ExtractorParameters, TypeDefaultsAreTheFingerColumn) {
  NInt value = 0;
  ASSERT_EQ(
      NTypeGetParameterW(NFExtractorTypeOf(), nullptr, 0, NFE_PARAMETER_MAX_CORE_COUNT, &value),
      N_OK);
  EXPECT_EQ(value, 15);
}

// One attempt to store a value. When accepted is false, the test also requires that the parameter
// keeps the value it had before.
struct RangedCase {
  NInt id;
  bool isPalm;
  NInt value;
  bool accepted;
};

// The upper limit depends on the kind. Singular point counts go up to 15 for finger and 255 for
// palm, so 16 cores are refused by one and stored by the other. Minutia counts go up to 255 for
// finger, while 65535 is still accepted for palm and 65536 is not.
TEST(ExtractorParameters, RangedCountsFollowTheExtractorsKind) {
  constexpr RangedCase kCases[] = {
      {NFE_PARAMETER_MAX_CORE_COUNT, false, 16, false},
      {NFE_PARAMETER_MAX_CORE_COUNT, true, 16, true},
      {NFE_PARAMETER_MAX_CORE_COUNT, true, 256, false},
      {NFE_PARAMETER_MAX_DELTA_COUNT, false, 15, true},
      {NFE_PARAMETER_MAX_DOUBLE_CORE_COUNT, false, -1, false},
      {NFE_PARAMETER_MIN_MINUTIA_COUNT, false, 256, false},
      {NFE_PARAMETER_MIN_MINUTIA_COUNT, true, 256, true},
      {NFE_PARAMETER_MAX_MINUTIA_COUNT, true, 65535, true},
      {NFE_PARAMETER_MAX_MINUTIA_COUNT, true, 65536, false},
      {NFE_PARAMETER_GENERALIZATION_MIN_MINUTIA_COUNT, false, 255, true},
      {NFE_PARAMETER_GENERALIZATION_MIN_MINUTIA_COUNT, false, 256, false},
  };
  for (const RangedCase& c : kCases) {
    // Adds the case to any failure message below; without it a failure in the loop would not tell
    // which row caused it.
    SCOPED_TRACE(testing::Message()
                 << "id " << c.id << " palm " << c.isPalm << " value " << c.value);
    // A new extractor for each row keeps a value accepted in one case from becoming the starting
    // value of the next.
    const ObjectPtr extractor = MakeExtractor(c.isPalm);
    // Must be read before the Set, as a refused value is judged by comparing the parameter with
    // this one afterwards.
    const NInt before = Get(extractor, c.id);
    const NResult result = Set(extractor, c.id, c.value);
    if (c.accepted) {
      EXPECT_EQ(result, N_OK);
      EXPECT_EQ(Get(extractor, c.id), c.value);
    } else {
      EXPECT_EQ(result, N_E_ARGUMENT_OUT_OF_RANGE);
      EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"Value pValue points to is out of range", u"");
      EXPECT_EQ(Get(extractor, c.id), before);
    }
  }
}

// A blocked Set still returns N_OK, so the caller learns that the value was not kept only by
// reading it back as 0. Both parameters default to 0 on a palm extractor.
TEST(ExtractorParameters, PalmExtractorsStoreBlockedValuesAsZeroUntilUnblocked) {
  const ObjectPtr palm = MakeExtractor(true);
  ASSERT_EQ(Set(palm, NFE_PARAMETER_TEMPLATE_SIZE, 256), N_OK);
  ASSERT_EQ(Set(palm, NFE_PARAMETER_USE_QUALITY, 1), N_OK);
  EXPECT_EQ(Get(palm, NFE_PARAMETER_TEMPLATE_SIZE), 0);
  EXPECT_EQ(Get(palm, NFE_PARAMETER_USE_QUALITY), 0);

  // Unblocking comes before the values are set again, because the 256 and the 1 given earlier were
  // stored as zeros.
  ASSERT_EQ(Set(palm, NFE_PARAMETER_ENABLE_BLOCKED_PARAMS, 1), N_OK);
  ASSERT_EQ(Set(palm, NFE_PARAMETER_TEMPLATE_SIZE, 256), N_OK);
  ASSERT_EQ(Set(palm, NFE_PARAMETER_USE_QUALITY, 1), N_OK);
  EXPECT_EQ(Get(palm, NFE_PARAMETER_TEMPLATE_SIZE), 256);
  EXPECT_EQ(Get(palm, NFE_PARAMETER_USE_QUALITY), 1);

  // A finger extractor keeps the value without unblocking, although its EnableBlockedParams is 0
  // by default as well.
  const ObjectPtr finger = MakeExtractor(false);
  ASSERT_EQ(Set(finger, NFE_PARAMETER_TEMPLATE_SIZE, 64), N_OK);
  EXPECT_EQ(Get(finger, NFE_PARAMETER_TEMPLATE_SIZE), 64);
}

// Looks at result codes only; the stored values are not read back. The four refused values each
// lie just outside a limit, three above and one below.
TEST(ExtractorParameters, DeclaredLimitsAreCheckedByTheCore) {
  const ObjectPtr extractor = MakeExtractor();
  EXPECT_EQ(Set(extractor, NFE_PARAMETER_PARAMS_UAREU4K_EDGES_PERCENT, 101),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(Set(extractor, NFE_PARAMETER_PARAMS_FILTERING_NECESSARY_ITERATIONS, 8),
            N_E_ARGUMENT_OUT_OF_RANGE);
  EXPECT_EQ(Set(extractor, NFE_PARAMETER_LIGHT_PARAMS_BAD_MINUTIAE_COUNT, 0),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // The default of this parameter is 128, which is also its largest value, so 129 is the first one
  // refused.
  EXPECT_EQ(SetByte(extractor, NFE_PARAMETER_GENERALIZATION_MAXIMAL_ROTATION, 129),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // The limits the stages narrow are kept as declared.
  EXPECT_EQ(Set(extractor, NFE_PARAMETER_PARAMS_SP_CURVATURE_WINDOW, 40), N_OK);
  // These accepted values include one just above the default (31 against 30) and, in the next
  // call, a window of 0. A stage may use less than what is stored, so reading the parameter does
  // not show what it works with.
  EXPECT_EQ(Set(extractor, NFE_PARAMETER_PARAMS_EYES_ELIMINATION_TRACE_LENGTH, 31), N_OK);
  EXPECT_EQ(Set(extractor, NFE_PARAMETER_LIGHT_PARAMS_ORIENT_FILTERING_WINDOW, 0), N_OK);
}

// Puts caller values into two kinds of parameters, changes the mode once and then looks at both:
// those a preset covers must be back at the preset's value, and the six listed below must still
// hold what the caller set.
TEST(ExtractorParameters, ModeChangeRewritesEveryPresetValueButTheSixResetOnlyOnes) {
  const ObjectPtr extractor = MakeExtractor();
  // Caller values in CropMaxVariance and in both groups.
  ASSERT_EQ(SetByte(extractor, NFE_PARAMETER_CROP_MAX_VARIANCE, 7), N_OK);
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_PARAMS_NORMALIZATION_WINDOW, 99), N_OK);
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_LIGHT_PARAMS_LINE_TRACE_LENGTH, 77), N_OK);
  // Lists the Params ids only; the loops reach the LightParams twins by adding 10000.
  constexpr NInt kResetOnly[] = {
      NFE_PARAMETER_PARAMS_USE_OLD_ORIENTS,
      NFE_PARAMETER_PARAMS_TRACE_CORRECT_LENGTH,
      NFE_PARAMETER_PARAMS_USE_OLD_DIR_COMPUTE,
      NFE_PARAMETER_PARAMS_USE_BRANCH_HEURISTICS,
      NFE_PARAMETER_PARAMS_RIDGE_COUNTS_PWA,
      NFE_PARAMETER_PARAMS_DO_NOT_INVERT_INVERTED_MINUTIA_TYPES,
  };
  for (const NInt id : kResetOnly) {
    // These parameters default to 0 or 1, so 1 minus the value always differs from the default:
    // UseOldOrients goes from 0 to 1, UseBranchHeuristics from 1 to 0.
    const NInt flipped = 1 - Get(extractor, id);
    ASSERT_EQ(Set(extractor, id, flipped), N_OK);
    // The flipped Params value also serves the twin, which works because the two groups have equal
    // defaults for these six parameters.
    ASSERT_EQ(Set(extractor, id + 10000, flipped), N_OK);
  }
  // Mode 401 changes nothing of the groups, and still rewrites them.
  ASSERT_EQ(Set(extractor, NFE_PARAMETER_MODE, 401), N_OK);
  EXPECT_EQ(Get(extractor, NFE_PARAMETER_MODE), 401);
  // Mode 401 leaves these three at their defaults, so 7 becomes 50, 99 becomes 128 and 77 becomes
  // 10.
  EXPECT_EQ(Get(extractor, NFE_PARAMETER_CROP_MAX_VARIANCE), 50);
  EXPECT_EQ(Get(extractor, NFE_PARAMETER_PARAMS_NORMALIZATION_WINDOW), 128);
  EXPECT_EQ(Get(extractor, NFE_PARAMETER_LIGHT_PARAMS_LINE_TRACE_LENGTH), 10);
  // An untouched extractor supplies the defaults. A parameter equal to 1 minus its default has
  // kept the flip through the mode change.
  const ObjectPtr reference = MakeExtractor();
  for (const NInt id : kResetOnly) {
    EXPECT_EQ(Get(extractor, id), 1 - Get(reference, id)) << "id " << id;
    EXPECT_EQ(Get(extractor, id + 10000), 1 - Get(reference, id + 10000)) << "id " << id;
  }
}

// enumerateValues returns the number of values for index -1, a non-negative result with value and
// name for a valid index, and an error for an index past the end.
TEST(ExtractorParameters, ValueNamesFollowTheProtocol) {
  NWChar name[64] = {};
  NInt value = 0;
  // Reached through the descriptors, as the core and callers see them.
  const NType& type = *NFExtractorTypeOf();
  const NParameterDescriptor& root = *type.parameters->root;
  const NParameterDescriptor* ridgeCounts = nullptr;
  const NParameterDescriptor* mode = nullptr;
  // Looks the descriptors up by id, so the test does not depend on their order. A missing one
  // leaves its pointer null, which the assertions after the loop catch before it is used.
  for (NInt i = 0; i < root.childCount; ++i) {
    if (root.children[i].id == NFE_PARAMETER_EXTRACTED_RIDGE_COUNTS)
      ridgeCounts = &root.children[i];
    if (root.children[i].id == NFE_PARAMETER_MODE) mode = &root.children[i];
  }
  ASSERT_NE(ridgeCounts, nullptr);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(ridgeCounts->enumerateValues(-1, nullptr, nullptr), 5);
  // Index and value are different things: the entry at index 3 has the value 5.
  ASSERT_GE(ridgeCounts->enumerateValues(3, &value, name), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(std::u16string(name), u"FourNeighborsWithIndexes");
  // With five values the valid indexes are 0 to 4, so 5 is the first one refused.
  EXPECT_EQ(ridgeCounts->enumerateValues(5, &value, name), N_E_ARGUMENT_OUT_OF_RANGE);

  EXPECT_EQ(mode->enumerateValues(-1, nullptr, nullptr), 26);
  // Mode values are read into an unsigned variable, unlike the ridge count values above; the
  // caller supplies storage of the matching type.
  NUInt modeValue = 0;
  ASSERT_GE(mode->enumerateValues(6, &modeValue, name), 0);
  EXPECT_EQ(modeValue, 401U);
  EXPECT_EQ(std::u16string(name), u"Identix DFR2090");
  // The value pointer may be null when only the name is wanted.
  ASSERT_GE(mode->enumerateValues(1, nullptr, name), 0);
  EXPECT_EQ(std::u16string(name), u"DigitalPersona U.are.U");
}

// Changes the source, copies it to a new extractor of the same kind and then tries the same copy
// to a palm extractor, which must be refused.
TEST(ExtractorParameters, CopyTakesTheHookedValuesAndRefusesAnotherKind) {
  const ObjectPtr source = MakeExtractor();
  // Set before the other three, so that the preset it applies cannot overwrite them.
  ASSERT_EQ(Set(source, NFE_PARAMETER_MODE, 300), N_OK);
  ASSERT_EQ(Set(source, NFE_PARAMETER_MAX_CORE_COUNT, 4), N_OK);
  ASSERT_EQ(Set(source, NFE_PARAMETER_TEMPLATE_SIZE, 128), N_OK);
  ASSERT_EQ(Set(source, NFE_PARAMETER_USE_QUALITY, 0), N_OK);
  const ObjectPtr destination = MakeExtractor();
  ASSERT_EQ(NObjectCopyParameters(destination.get(), source.get()), N_OK);
  EXPECT_EQ(Get(destination, NFE_PARAMETER_MODE), 300);
  EXPECT_EQ(Get(destination, NFE_PARAMETER_MAX_CORE_COUNT), 4);
  EXPECT_EQ(Get(destination, NFE_PARAMETER_TEMPLATE_SIZE), 128);
  EXPECT_EQ(Get(destination, NFE_PARAMETER_USE_QUALITY), 0);
  // The preset of mode 300 lowers this threshold from 130 to 102, so the copy must carry the tuned
  // group values and not just the mode number.
  EXPECT_EQ(Get(destination, NFE_PARAMETER_PARAMS_BINARIZATION_THRESHOLD1), 102);

  const ObjectPtr palm = MakeExtractor(true);
  EXPECT_EQ(NObjectCopyParameters(palm.get(), source.get()), N_E_ARGUMENT);
  EXPECT_LAST_ERROR(
      N_E_ARGUMENT,
      u"Both hDstExtractor and hSrcExtractor are either not both palm nor both non-palm", u"");
  // A refused copy must leave the destination as it was: still mode 0 and the palm default of 255
  // cores, not the source's 300 and 4.
  EXPECT_EQ(Get(palm, NFE_PARAMETER_MODE), 0);
  EXPECT_EQ(Get(palm, NFE_PARAMETER_MAX_CORE_COUNT), 255);
}

// Each call has exactly one null argument, so the expected error can come only from that one.
TEST(ExtractorObject, CreationAndKindQueryCheckTheirArguments) {
  EXPECT_EQ(NfeCreateEx(NFalse, nullptr), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pHExtractor is NULL", u"pHExtractor");
  NBool palm = NFalse;
  EXPECT_EQ(NfeIsPalm(nullptr, &palm), N_E_ARGUMENT_NULL);
  const ObjectPtr extractor = MakeExtractor();
  EXPECT_EQ(NfeIsPalm(extractor.get(), nullptr), N_E_ARGUMENT_NULL);
}

}  // namespace
}  // namespace fingertest
