/*
 * Checks how the face extractor's parameters behave when they are set, read, copied and reset by
 * id: defaults, accepted ranges, and the effect of one parameter on others and on derived state.
 * Values go in through SetNumber and come back through GetNumber, while FieldsOf exposes the
 * object behind them, so a test can compare the public value with the stored one. The kDefaults
 * table serves as the expected state of a fresh extractor, of a reset one and of one locked by a
 * running stream. Settings that affect the scan are also checked by ExpectClassifiersScanTheRange,
 * which rebuilds reference classifiers and compares scale tables. Several tests share one
 * extractor across their rows, so the order of those rows matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "extractors/face/ExtractorTestSupport.h"
#include "extractors/face/FaceTestSupport.h"
#include "face/detect/compiled/CascadeModels.h"
#include "face/encode/GaborGrid.h"
#include "face/instance/DetectorClassifiers.h"
#include "support/ErrorTestSupport.h"

namespace facetest {
namespace {

struct IdValue {
  NInt id;
  // A double holds the integer and float defaults of the table exactly, so the tests can compare
  // with EXPECT_EQ. Float defaults are cast to float first, because the rounded float is what
  // reads back.
  double value;
};

// Every parameter with its default, in tree order.
const IdValue kDefaults[] = {
    {NLE_PARAMETER_MIN_IOD, 40},
    {NLE_PARAMETER_MAX_IOD, 4000},
    {NLE_PARAMETER_CONFIDENCE_THRESHOLD, 50},
    {NLE_PARAMETER_FAVOR_LARGEST_FACE, 1},
    {NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, 15},
    {NLE_PARAMETER_DEINTERLACE, 0},
    {NLE_PARAMETER_STRETCH_CONTRAST, 0},
    {NLE_PARAMETER_IMAGE_RATIO_STEP, static_cast<float>(std::cbrt(2.0))},
    {NLE_PARAMETER_USE_RADIAL_SYMMETRY, 1},
    {NLE_PARAMETER_OBSERVE_X, 63},
    {NLE_PARAMETER_OBSERVE_Y, 42},
    {NLE_PARAMETER_MIN_RADIUS, 10},
    {NLE_PARAMETER_MAX_RADIUS, 12},
    {NLE_PARAMETER_RSV_THRESHOLD, 200000},
    {NLE_PARAMETER_RSA_THRESHOLD, static_cast<float>(M_PI / 20)},
    {NLE_PARAMETER_RSC_THRESHOLD, 0.13F},
    {NLE_PARAMETER_USE_FRONTAL_FACE_CLASSIFIER, 0},
    {NLE_PARAMETER_USE_DETECTED_EYES, 0},
    {NLE_PARAMETER_TEMPLATE_SIZE, nletsLarge},
    {NLE_PARAMETER_CHECK_TOO_CLOSE_TO_IMAGE_BORDER, 0},
    {NLE_PARAMETER_YAW_ANGLE, 15},
    {NLE_PARAMETER_PITCH_ANGLE, 15},
    {NLE_PARAMETER_ROLL_ANGLE, 0},
    {NLE_PARAMETER_RADIUS_COEF, 1.5},
    {NLE_PARAMETER_CENTER_TRANSL_TYPE, 2},
    {NLE_PARAMETER_CORNER_TRANSL_TYPE, -1},
    {NLE_PARAMETER_SIDE_TRANSL_TYPE, 0},
    {NLE_PARAMETER_USE_GEOMETRIC_NORMALIZATION, 1},
    {NLE_PARAMETER_CORRECTION_ANGLE, 0},
    {NLE_PARAMETER_NUMERATOR, 1},
    {NLE_PARAMETER_DENOMINATOR, 1},
    {NLE_PARAMETER_UP_DENOMINATOR, 0},
    {NLE_PARAMETER_CHECK_FACE_QUALITY, 1},
    {NLE_PARAMETER_FACE_QUALITY_THRESHOLD, 128},
    {NLE_PARAMETER_USE_PHOTOMETRIC_NORMALIZATION, 1},
    {NLE_PARAMETER_USE_PHN_SQI_WITH_GLOBAL_HIST_EQ, 1},
    {NLE_PARAMETER_USE_PHN_DOG, 0},
    {NLE_PARAMETER_USE_PHN_LOCAL_HIST_EQ, 1},
    {NLE_PARAMETER_USE_PHN_LOCAL_NORMALIZATION, 1},
    {NLE_PARAMETER_USE_PHN_SUM_OF_LHE_AND_LN, 0},
    {NLE_PARAMETER_SUM_PHOTOMETRIC_NORMALIZATIONS, 1},
    {NLE_PARAMETER_PHN_SQI_BLUR_RADIUS, 4},
    {NLE_PARAMETER_PHN_LOCAL_NORMALIZATION_RADIUS, 4},
    {NLE_PARAMETER_PHN_LOCAL_HIST_EQ_RADIUS, 4},
    {NLE_PARAMETER_USE_CLUSTER_NORMALIZATION, 1},
    {NLE_PARAMETER_COMPRESS, 0},
    {NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE, nletsSmall},
    {NLE_PARAMETER_DEINTERLACE_VERTICALLY, 0},
    {NLE_PARAMETER_BEST_RECORD_COUNT, 5},
    {NLE_PARAMETER_USE_LIVENESS_CHECK, 0},
    {NLE_PARAMETER_LIVENESS_THRESHOLD, 50},
    {NLE_PARAMETER_MAX_RECORDS_PER_TEMPLATE, 4},
    {NLE_PARAMETER_GENERALIZATION_UNUSED, 0},
};

// The ids of every leaf in tree order.
std::vector<NInt> LeafIds(const NParameterDescriptor& group) {
  std::vector<NInt> ids;
  // Walks depth first: a group is replaced by its leaves at the place where it stands, and its own
  // id is not recorded.
  for (NInt i = 0; i < group.childCount; ++i) {
    const NParameterDescriptor& child = group.children[i];
    if (child.valueType == N_VALUE_TYPE_GROUP) {
      const std::vector<NInt> inner = LeafIds(child);
      ids.insert(ids.end(), inner.begin(), inner.end());
    } else {
      ids.push_back(child.id);
    }
  }
  return ids;
}

// Each classifier has the scale tables that a classifier of its model gets
// for the block's range.
void ExpectClassifiersScanTheRange(const NleFaceParams& face) {
  // With no classifiers the loop checks nothing and passes, so a caller that expects some has to
  // check ClassifierCount itself. A failed ASSERT here leaves only this helper, and the calling
  // test goes on.
  for (NInt i = 0; i < face.ClassifierCount; ++i) {
    SCOPED_TRACE(i);
    const NleCascadeClassifier& classifier = *face.Classifiers[i];
    NleCascadeClassifier* reference = nullptr;
    // The position i is passed as the model number, so this also relies on the extractor keeping
    // its classifiers in the order of the model table.
    ASSERT_EQ(
        nle::CreateModelClassifier(classifier.ImageWidth, classifier.ImageHeight, i, &reference),
        N_OK);
    // Takes ownership before the next ASSERT, whose early return would otherwise leak the
    // reference.
    const ClassifierPtr owner(reference);
    ASSERT_EQ(NleCascadeClassifierSetScaleRange(reference, face.MinScale, face.ImageRatioStep,
                                                face.MaxScale),
              N_OK);
    // Has to hold before the loop, which indexes both tables with one count.
    ASSERT_EQ(classifier.ScaleCount, reference->ScaleCount);
    for (NInt k = 0; k < classifier.ScaleCount; ++k) {
      // Exact equality is fair although the scales are computed: the reference gets the same
      // minimum, step and maximum.
      EXPECT_EQ(classifier.Scales[k].Scale, reference->Scales[k].Scale);
    }
  }
}

TEST(ExtractorParameters, ANewExtractorHoldsEveryDefault) {
  const ExtractorPtr extractor = MakeExtractor();
  std::vector<NInt> tableIds;
  for (const IdValue& expected : kDefaults) {
    SCOPED_TRACE(expected.id);
    tableIds.push_back(expected.id);
    EXPECT_EQ(GetNumber(extractor.get(), expected.id), expected.value);
    // The type's defaults, read without an object, are the same.
    ParameterValue value{};
    ASSERT_EQ(NTypeGetParameterW(NLExtractorTypeOf(), nullptr, 0, expected.id, &value), N_OK);
    // The descriptor's value type tells AsNumber how to read the raw value.
    EXPECT_EQ(AsNumber(ExtractorParameter(expected.id).valueType, value), expected.value);
  }
  // Comparing whole vectors catches a missing, extra or repeated parameter as well as a changed
  // order, so a new parameter needs its row in kDefaults at its place in the tree.
  EXPECT_EQ(LeafIds(*NLExtractorTypeOf()->parameters->root), tableIds);
  const NLExtractor& fields = FieldsOf(extractor);
  // Follows from the default roll deviation of 15, which the upright classifier covers alone.
  EXPECT_EQ(fields.Face.ClassifierCount, 1);
  EXPECT_EQ(fields.Stream.DurationInFrames, -1);
  EXPECT_EQ(fields.Stream.StreamActive, 0);
  // The stream's lists are empty, double as they grow and start with room for 16.
  const auto shape = [](const auto& list) {
    return std::vector<NInt>{list.MaxCapacity, list.GrowthDelta, list.Capacity, list.Count,
                             list.Alignment};
  };
  const std::vector<NInt> emptyList = {INT32_MAX, -1, 16, 0, 0};
  EXPECT_EQ(shape(fields.Stream.Frames), emptyList);
  EXPECT_EQ(shape(fields.Stream.Details), emptyList);
  EXPECT_EQ(shape(fields.Stream.Templates), emptyList);
  EXPECT_EQ(fields.Extract.CoarseGridPointCount, 81);
  // The pointer checks are ASSERTs because the next line dereferences the pointer.
  ASSERT_NE(fields.Extract.CoarseGrid, nullptr);
  EXPECT_EQ(fields.Extract.CoarseGrid->PointCountX, 9);
  ASSERT_NE(fields.Extract.FineGrid, nullptr);
  EXPECT_EQ(fields.Extract.FineGrid->PointCountX, 29);
  ASSERT_NE(fields.Eyes.FrontalFaceClassifier, nullptr);
  EXPECT_EQ(fields.Eyes.FrontalFaceClassifier->IntegralStride, 3000U);
  EXPECT_EQ(fields.Eyes.FrontalFaceClassifier->IntegralRows, 82U);
}

// A bound set past the other one drags it along: a maximum of 20 under the default minimum of 40
// makes both 20. The scan range then widens to whole powers of the step around IOD / 8. For 20
// that is 2.5, between 2^(3/3) = 2 and 2^(4/3) = 2.52; for a minimum of 80 it is 10, so the scale
// starts at 8, and the untouched maximum of 4000 gives 500, so it ends at 512.
TEST(ExtractorParameters, IodBoundsMoveEachOtherAndRescale) {
  struct Case {
    NInt id;
    NInt value;
    NInt minIod;
    NInt maxIod;
    // Whole powers of the default step 2^(1/3) around IODs of 8 x step^k.
    float minScale;
    float maxScale;
  };
  const Case cases[] = {
      {NLE_PARAMETER_MAX_IOD, 20, 20, 20, 2.0F, 2.5198421F},
      {NLE_PARAMETER_MIN_IOD, 5000, 5000, 5000, 512.0F, 645.07965F},
      {NLE_PARAMETER_MIN_IOD, 80, 80, 4000, 8.0F, 512.0F},
      {NLE_PARAMETER_MAX_IOD, 40, 40, 40, 4.0F, 5.0396842F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // A fresh extractor for each row, since the rows count on the other bound still having its
    // default.
    const ExtractorPtr extractor = MakeExtractor();
    ASSERT_EQ(SetNumber(extractor.get(), c.id, c.value), N_OK);
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_MIN_IOD), c.minIod);
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_MAX_IOD), c.maxIod);
    const NleFaceParams& face = FieldsOf(extractor).Face;
    // The step is a float: its powers drift in the last places.
    EXPECT_NEAR(face.MinScale / c.minScale, 1, 1e-6);
    // Dividing makes the tolerance relative, so it is as strict at 645.08 as at 2.52.
    EXPECT_NEAR(face.MaxScale / c.maxScale, 1, 1e-6);
    ExpectClassifiersScanTheRange(face);
  }
}

// The accepted values 30 and 100 and the default 50 fit stored = 25 + value / 2, giving 40, 75 and
// 50, while 0 is stored as 0. Reading converts back to the public value. Refused rows expect 50 in
// both columns because the default is 50 on either scale. NAN has a row of its own because it
// compares false with both limits, so a check that only looks for values below or above them would
// let it through.
TEST(ExtractorParameters, ConfidenceThresholdIsStoredOnTheDetectorsScale) {
  struct Case {
    double value;
    NResult result;
    double stored;
    double readBack;
  };
  const Case cases[] = {
      {30, N_OK, 40, 30},
      {0, N_OK, 0, 0},
      {100, N_OK, 75, 100},
      {100.5, N_E_ARGUMENT_OUT_OF_RANGE, 50, 50},
      {-1, N_E_ARGUMENT_OUT_OF_RANGE, 50, 50},
      {NAN, N_E_ARGUMENT_OUT_OF_RANGE, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const ExtractorPtr extractor = MakeExtractor();
    ASSERT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_CONFIDENCE_THRESHOLD, c.value), c.result);
    if (c.result != N_OK) EXPECT_LAST_ERROR(c.result, u"pValue is out of range", u"pValue");
    EXPECT_EQ(FieldsOf(extractor).Face.ConfidenceThreshold, c.stored);
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_CONFIDENCE_THRESHOLD), c.readBack);
  }
}

// Each classifier reaches 15 degrees to either side of its angle. A deviation of 45 is covered by
// 0 and +-30, three classifiers; 46 needs +-60 too, which makes five. The last step, from 165 to
// 166, adds one classifier instead of a pair, because +180 and -180 are the same angle.
TEST(ExtractorParameters, TheRollRangeChoosesTheClassifiers) {
  struct Case {
    NShort roll;
    NInt count;
  };
  const Case cases[] = {{15, 1}, {16, 3},   {45, 3},   {46, 5},   {75, 5},
                        {76, 7}, {165, 11}, {166, 12}, {180, 12}, {0, 1}};
  // Shared by the rows, so the list has to shrink as well as grow: the last row goes from twelve
  // classifiers back to one.
  const ExtractorPtr extractor = MakeExtractor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    ASSERT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, c.roll), N_OK);
    const NleFaceParams& face = FieldsOf(extractor).Face;
    // Guards the loop below, which indexes the classifiers up to the expected count.
    ASSERT_EQ(face.ClassifierCount, c.count);
    // The first rows of the model table: upright, then +-30, +-60, ...
    for (NInt i = 0; i < c.count; ++i) {
      EXPECT_EQ(face.Classifiers[i]->Angle, kNleCascadeModels[i].Angle);
    }
    ExpectClassifiersScanTheRange(face);
  }
  EXPECT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, 181),
            N_E_ARGUMENT_OUT_OF_RANGE);
  // The refused 181 leaves the 0 set by the last row.
  EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION), 0);
}

// Both ends are excluded. A refused step keeps the default step and with it the minimum scale of
// 4, which is the power of 2^(1/3) just below 40 / 8 = 5. The largest float under 2 is accepted
// and also gives about 4, its square.
TEST(ExtractorParameters, ImageRatioStepLiesStrictlyBetweenOneAndTwo) {
  struct Case {
    float step;
    NResult result;
    float minScale;
  };
  const Case cases[] = {
      {1.0F, N_E_ARGUMENT_OUT_OF_RANGE, 4.0F},
      {2.0F, N_E_ARGUMENT_OUT_OF_RANGE, 4.0F},
      // 40 / 8 = 5 lies between 1.5^3 and 1.5^4.
      {1.5F, N_OK, 3.375F},
      {std::nextafter(2.0F, 1.0F), N_OK, 4.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    const ExtractorPtr extractor = MakeExtractor();
    ASSERT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_IMAGE_RATIO_STEP, c.step), c.result);
    const NleFaceParams& face = FieldsOf(extractor).Face;
    // The square of the float just under 2 falls slightly short of 4, hence the tolerance.
    EXPECT_NEAR(face.MinScale, c.minScale, 1e-5);
    ExpectClassifiersScanTheRange(face);
  }
}

// The smallest legal step would give the scan more scales than it can tell
// apart: the rebuild refuses it like a step not above 1, the value is kept
// with no classifiers, and the next usable step brings them back.
TEST(ExtractorParameters, AStepTooCloseTo1LeavesNoClassifiersUntilTheNextStep) {
  const ExtractorPtr extractor = MakeExtractor();
  // This is the next float above 1, so it passes the range check and fails only in the rebuild.
  // That is why the result is N_E_ARGUMENT and not N_E_ARGUMENT_OUT_OF_RANGE.
  EXPECT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_IMAGE_RATIO_STEP, 1.00000012F),
            N_E_ARGUMENT);
  EXPECT_LAST_ERROR(N_E_ARGUMENT, u"step is too close to 1", u"step");
  // Refers to the extractor's own block, so the checks after the second SetNumber see the rebuilt
  // state.
  const NleFaceParams& face = FieldsOf(extractor).Face;
  // Unlike an out-of-range value, which leaves the old one in place, this step is stored although
  // the call failed.
  EXPECT_EQ(face.ImageRatioStep, 1.00000012F);
  EXPECT_EQ(face.ClassifierCount, 0);

  ASSERT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_IMAGE_RATIO_STEP, 1.5F), N_OK);
  EXPECT_EQ(face.ClassifierCount, 1);
  ExpectClassifiersScanTheRange(face);
}

// Setting the size overwrites three other parameters, so a caller who wants different translation
// types has to set them after the size.
TEST(ExtractorParameters, TemplateSizeSetsTheTranslationTypes) {
  struct Case {
    NInt size;
    NResult result;
    NInt expectedSize;
    NInt center;
    NInt corner;
    NInt side;
  };
  const Case cases[] = {
      {nletsSmall, N_OK, nletsSmall, 0, -1, -1},
      {nletsMedium, N_OK, nletsMedium, 2, -1, -1},
      {nletsLarge, N_OK, nletsLarge, 2, -1, 0},
      {nletsVeryLarge, N_OK, nletsVeryLarge, 2, 2, -1},
      {100, N_E_ARGUMENT_OUT_OF_RANGE, nletsVeryLarge, 2, 2, -1},
  };
  // The refused row expects the values that the VeryLarge row before it left behind, so it has to
  // stay directly after that row.
  const ExtractorPtr extractor = MakeExtractor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ASSERT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_TEMPLATE_SIZE, c.size), c.result);
    if (c.result != N_OK) {
      EXPECT_LAST_ERROR(c.result, u"templateSize is out of range", u"templateSize");
    }
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_TEMPLATE_SIZE), c.expectedSize);
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_CENTER_TRANSL_TYPE), c.center);
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_CORNER_TRANSL_TYPE), c.corner);
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_SIDE_TRANSL_TYPE), c.side);
  }
}

TEST(ExtractorParameters, CompressedTemplateSizeIsADestinationOfCompression) {
  const ExtractorPtr extractor = MakeExtractor();
  // Small comes last because the refusals below expect it to be the value still held.
  for (const NInt size : {nletsMedium, nletsLarge, nletsSmall}) {
    EXPECT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE, size), N_OK);
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE), size);
  }
  // The cast gives the braced list one element type, which the loop needs to deduce it.
  for (const NInt size : {static_cast<NInt>(nletsVeryLarge), 100, -1}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE, size),
              N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_LAST_ERROR(N_E_ARGUMENT_OUT_OF_RANGE, u"pValue is out of range", u"pValue");
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE), nletsSmall);
  }
}

// Index -1 asks for the number of values, 0 to 3 deliver a value with its name, and other indexes
// are refused. Both parameters list the same four sizes, so being listed does not mean a size can
// be set: the compressed size refuses VeryLarge.
TEST(ExtractorParameters, BothTemplateSizesNameTheFourSizes) {
  const struct {
    NInt value;
    std::u16string name;
  } names[] = {{0, u"Small"}, {64, u"Medium"}, {128, u"Large"}, {256, u"VeryLarge"}};
  for (const NInt id : {NLE_PARAMETER_TEMPLATE_SIZE, NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE}) {
    SCOPED_TRACE(id);
    const NParameterEnumerateProc enumerate = ExtractorParameter(id).enumerateValues;
    ASSERT_NE(enumerate, nullptr);
    EXPECT_EQ(enumerate(-1, nullptr, nullptr), 4);
    for (NInt i = 0; i < 4; ++i) {
      // Starts at a value that is not one of the sizes, so an enumerator that writes nothing is
      // noticed.
      NInt value = -1;
      // Room for the longest name, the nine characters of VeryLarge, and its terminator.
      NWChar buffer[16] = {};
      ASSERT_GE(enumerate(i, &value, buffer), 0);
      EXPECT_EQ(value, names[i].value);
      EXPECT_EQ(std::u16string(buffer), names[i].name);
    }
    EXPECT_EQ(enumerate(4, nullptr, nullptr), N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(enumerate(-2, nullptr, nullptr), N_E_ARGUMENT_OUT_OF_RANGE);
  }
}

TEST(ExtractorParameters, BoundsAreInclusive) {
  struct Case {
    NInt id;
    double low;
    double high;
  };
  const Case cases[] = {
      {NLE_PARAMETER_MIN_IOD, 10, 16384},
      {NLE_PARAMETER_MAX_IOD, 10, 16384},
      {NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, 0, 180},
      {NLE_PARAMETER_YAW_ANGLE, 0, 90},
      {NLE_PARAMETER_ROLL_ANGLE, 0, 360},
      {NLE_PARAMETER_RADIUS_COEF, 0, 10},
      {NLE_PARAMETER_SIDE_TRANSL_TYPE, -1, 3},
      {NLE_PARAMETER_PHN_LOCAL_HIST_EQ_RADIUS, 2, 128},
      {NLE_PARAMETER_BEST_RECORD_COUNT, 1, 16},
      {NLE_PARAMETER_LIVENESS_THRESHOLD, 0, 100},
      {NLE_PARAMETER_MAX_RECORDS_PER_TEMPLATE, 1, 255},
  };
  // Setting one IOD bound can move the other, but each row reads back only the parameter it has
  // just set, so sharing the extractor does no harm.
  const ExtractorPtr extractor = MakeExtractor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Anything but a double is stepped by 1. A float parameter added to the table would need a
    // step of its own.
    const bool whole = ExtractorParameter(c.id).valueType != N_VALUE_TYPE_DOUBLE;
    // For a double, the nearest representable neighbour is tried, which leaves no gap between the
    // last accepted and the first refused value.
    const double below = whole ? c.low - 1 : std::nextafter(c.low, -1e9);
    const double above = whole ? c.high + 1 : std::nextafter(c.high, 1e9);
    EXPECT_EQ(SetNumber(extractor.get(), c.id, below), N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(SetNumber(extractor.get(), c.id, above), N_E_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(SetNumber(extractor.get(), c.id, c.low), N_OK);
    EXPECT_EQ(GetNumber(extractor.get(), c.id), c.low);
    EXPECT_EQ(SetNumber(extractor.get(), c.id, c.high), N_OK);
    EXPECT_EQ(GetNumber(extractor.get(), c.id), c.high);
  }
  // Open above.
  EXPECT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_OBSERVE_X, -1), N_E_ARGUMENT_OUT_OF_RANGE);
  // The largest 32-bit integer is accepted, so no tighter upper limit applies.
  EXPECT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_RSV_THRESHOLD, 2147483647), N_OK);
}

TEST(ExtractorParameters, NothingChangesWhileAStreamRuns) {
  const ExtractorPtr extractor = MakeExtractor();
  const ExtractorPtr source = MakeExtractor();
  // Differs from the default of 5, so a copy that went through would show.
  ASSERT_EQ(SetNumber(source.get(), NLE_PARAMETER_BEST_RECORD_COUNT, 9), N_OK);
  // Writing the fields directly puts the extractor into the streaming state without feeding it
  // frames.
  FieldsOf(extractor).Stream.StreamActive = NTrue;
  FieldsOf(extractor).Stream.DurationInFrames = 10;
  for (const IdValue& parameter : kDefaults) {
    SCOPED_TRACE(parameter.id);
    // The value written is the one already held, so the refusal depends on the stream and not on
    // whether anything would change.
    EXPECT_EQ(SetNumber(extractor.get(), parameter.id, parameter.value), N_E_INVALID_OPERATION);
    // Reading is still allowed.
    EXPECT_EQ(GetNumber(extractor.get(), parameter.id), parameter.value);
  }
  EXPECT_EQ(NObjectCopyParameters(extractor.get(), source.get()), N_E_INVALID_OPERATION);
  EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_BEST_RECORD_COUNT), 5);
  // A reset ends the stream, and with it the refusal.
  ASSERT_EQ(NObjectReset(extractor.get()), N_OK);
  EXPECT_EQ(FieldsOf(extractor).Stream.StreamActive, 0);
  EXPECT_EQ(FieldsOf(extractor).Stream.DurationInFrames, -1);
  // Uses a value other than the default, to show that setting works again after the reset.
  EXPECT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_BEST_RECORD_COUNT, 7), N_OK);
}

TEST(ExtractorParameters, ResetRestoresEveryDefault) {
  const ExtractorPtr extractor = MakeExtractor();
  // The changes include ones with side effects: the roll deviation rebuilds the classifier list,
  // and template size 0 also moves the centre and side translation types. The reset has to bring
  // those back too.
  for (const auto& [id, value] :
       std::vector<IdValue>{{NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, 90},
                            {NLE_PARAMETER_TEMPLATE_SIZE, 0},
                            {NLE_PARAMETER_CONFIDENCE_THRESHOLD, 10},
                            {NLE_PARAMETER_OBSERVE_X, 7},
                            {NLE_PARAMETER_USE_FRONTAL_FACE_CLASSIFIER, 1},
                            {NLE_PARAMETER_GENERALIZATION_UNUSED, 3}}) {
    ASSERT_EQ(SetNumber(extractor.get(), id, value), N_OK);
  }
  ASSERT_EQ(NObjectReset(extractor.get()), N_OK);
  for (const IdValue& expected : kDefaults) {
    SCOPED_TRACE(expected.id);
    EXPECT_EQ(GetNumber(extractor.get(), expected.id), expected.value);
  }
  // The parameter values alone would not show a stale list, so the rebuilt classifiers are counted
  // as well.
  EXPECT_EQ(FieldsOf(extractor).Face.ClassifierCount, 1);
}

}  // namespace
}  // namespace facetest
