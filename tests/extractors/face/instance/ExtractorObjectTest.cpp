/*
 * Checks the extractor object itself: creation, disposal, copying of parameters, and the version
 * the library reports. Tests reach the settings through FieldsOf and set them by parameter id, so
 * they also see what a parameter implies, such as the classifier set that follows the roll range.
 * Two tests make the k-th allocation fail for k = 1, 2 and so on until the call succeeds, which
 * takes every failure point in turn. Several checks on freeing have no assertion of their own and
 * need a run under the leak sanitizer.
 */
#include <gtest/gtest.h>

#include <string>

#include "BioFeatures.h"
#include "extractors/face/ExtractorTestSupport.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace facetest {
namespace {

// The filter bank reports any failure of its own as -1, so the code is not
// always -4. The leak sanitizer finds anything a failure leaves behind.
TEST(ExtractorObject, CreationLeavesNothingBehindWhenAnAllocationFails) {
  HNLExtractor hExtractor = nullptr;
  for (NInt k = 1;; ++k) {
    SCOPED_TRACE(k);
    testsupport::FailCoreAllocationAt(k);
    const NResult result = NleCreate(&hExtractor);
    // Disarmed before the result is looked at, since a failure still pending after a success would
    // hit a later allocation.
    testsupport::StopFailingCoreAllocations();
    if (result == N_OK) break;
    ASSERT_LT(result, 0);
    // The handle must still be null after a failure, so the caller has nothing to free.
    ASSERT_EQ(hExtractor, nullptr);
  }
  // The temporary pointer takes the handle over and frees the extractor at the end of the
  // statement.
  EXPECT_EQ(FieldsOf(ExtractorPtr(hExtractor)).Face.ClassifierCount, 1);
}

TEST(ExtractorObject, CreationNeedsAPlaceForTheHandle) {
  EXPECT_EQ(NleCreate(nullptr), N_E_ARGUMENT_NULL);
  // The last error must name the parameter as well as carry the code.
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"pHExtractor is NULL", u"pHExtractor");
}

TEST(ExtractorObject, DisposalFreesWhatAStreamHolds) {
  const ExtractorPtr extractor = MakeExtractor();
  NleStreamParams& stream = FieldsOf(extractor).Stream;
  HNImage hImage = nullptr;
  ASSERT_EQ(NImageCreate(NPF_GRAY8, 4, 4, 0, 0, 0, &hImage), N_OK);
  // The current count as the index appends at the end. The test frees neither the image nor the
  // template, so that is left to the disposal of the extractor.
  ASSERT_EQ(nbase::ListAdd(stream.Frames, hImage, N_LIST_EXPRESSION(stream.Frames.Count)), N_OK);
  HNLTemplate hTemplate = nullptr;
  ASSERT_EQ(NLTemplateCreate(&hTemplate), N_OK);
  ASSERT_EQ(nbase::ListAdd(stream.Templates, hTemplate, N_LIST_EXPRESSION(stream.Templates.Count)),
            N_OK);
  // The leak sanitizer finds the image or the template if they stay.
}

// Every value a copy must carry, each away from its default.
const struct {
  // The entries are applied from top to bottom, and the order counts: setting the template size
  // rewrites the translation types. A new parameter needs an entry here, or its copy is compared
  // at the default value alone.
  NInt id;
  double value;
} kChangedValues[] = {
    {NLE_PARAMETER_MIN_IOD, 80},
    {NLE_PARAMETER_MAX_IOD, 400},
    {NLE_PARAMETER_CONFIDENCE_THRESHOLD, 30},
    {NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, 46},
    {NLE_PARAMETER_IMAGE_RATIO_STEP, 1.5},
    {NLE_PARAMETER_FAVOR_LARGEST_FACE, 0},
    {NLE_PARAMETER_RSA_THRESHOLD, 0.25},
    {NLE_PARAMETER_USE_FRONTAL_FACE_CLASSIFIER, 1},
    {NLE_PARAMETER_TEMPLATE_SIZE, nletsVeryLarge},
    // Set after the size, so no longer its row.
    {NLE_PARAMETER_CENTER_TRANSL_TYPE, 3},
    {NLE_PARAMETER_YAW_ANGLE, 20},
    {NLE_PARAMETER_FACE_QUALITY_THRESHOLD, 99},
    {NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE, nletsMedium},
    {NLE_PARAMETER_BEST_RECORD_COUNT, 9},
    {NLE_PARAMETER_MAX_RECORDS_PER_TEMPLATE, 2},
    {NLE_PARAMETER_GENERALIZATION_UNUSED, 5},
};

TEST(ExtractorObject, CopyingParametersCarriesEveryValueAndWhatItImplies) {
  const ExtractorPtr source = MakeExtractor();
  for (const auto& changed : kChangedValues) {
    ASSERT_EQ(SetNumber(source.get(), changed.id, changed.value), N_OK) << changed.id;
  }
  const ExtractorPtr destination = MakeExtractor();
  ASSERT_EQ(NObjectCopyParameters(destination.get(), source.get()), N_OK);
  // Walks the library's own parameter tree, groups and then their members, so that parameters
  // missing from the table are compared too.
  const NParameterDescriptor& root = *NLExtractorTypeOf()->parameters->root;
  for (NInt g = 0; g < root.childCount; ++g) {
    for (NInt i = 0; i < root.children[g].childCount; ++i) {
      const NInt id = root.children[g].children[i].id;
      SCOPED_TRACE(id);
      EXPECT_EQ(GetNumber(destination.get(), id), GetNumber(source.get(), id));
    }
  }
  // The stored confidence, and the classifier set and scan range of the
  // copied roll range, step and IODs.
  const NleFaceParams& copied = FieldsOf(destination).Face;
  const NleFaceParams& original = FieldsOf(source).Face;
  // The value set was 30 and the field holds 40, so this compares the converted value and not the
  // number passed in.
  EXPECT_EQ(copied.ConfidenceThreshold, 40);
  // Must stop the test on a mismatch, because the loop below indexes both classifier arrays with
  // this count.
  ASSERT_EQ(copied.ClassifierCount, 5);
  EXPECT_EQ(copied.MinScale, original.MinScale);
  EXPECT_EQ(copied.MaxScale, original.MaxScale);
  for (NInt i = 0; i < copied.ClassifierCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copied.Classifiers[i]->Angle, original.Classifiers[i]->Angle);
    ASSERT_EQ(copied.Classifiers[i]->ScaleCount, original.Classifiers[i]->ScaleCount);
    EXPECT_EQ(copied.Classifiers[i]->Scales[0].Scale, original.Classifiers[i]->Scales[0].Scale);
  }
}

// Only the size is set on the source. The centre type of 0 and the two groups switched off come
// from the size and must arrive with it.
TEST(ExtractorObject, CopyingTheSizeBringsItsTranslationTypes) {
  const ExtractorPtr source = MakeExtractor();
  ASSERT_EQ(SetNumber(source.get(), NLE_PARAMETER_TEMPLATE_SIZE, nletsSmall), N_OK);
  const ExtractorPtr destination = MakeExtractor();
  ASSERT_EQ(NObjectCopyParameters(destination.get(), source.get()), N_OK);
  const NleExtractParams& extract = FieldsOf(destination).Extract;
  EXPECT_EQ(extract.TemplateSize, nletsSmall);
  EXPECT_EQ(extract.CenterTranslType, 0);
  EXPECT_EQ(extract.CornerTranslType, -1);
  EXPECT_EQ(extract.SideTranslType, -1);
}

// A rebuild that fails at any allocation leaves no classifiers rather than
// a partial set, and keeps the value it was given.
TEST(ExtractorObject, AFailedClassifierRebuildLeavesNoClassifiers) {
  const ExtractorPtr extractor = MakeExtractor();
  const NleFaceParams& face = FieldsOf(extractor).Face;
  for (NInt k = 1;; ++k) {
    SCOPED_TRACE(k);
    // Each try starts again from 15, because a failed one keeps 180 as its value while its
    // classifiers are gone.
    ASSERT_EQ(SetNumber(extractor.get(), NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, 15), N_OK);
    testsupport::FailCoreAllocationAt(k);
    const NResult result = SetNumber(extractor.get(), NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION, 180);
    testsupport::StopFailingCoreAllocations();
    // Holds for failed and successful tries alike, hence its place ahead of the break.
    EXPECT_EQ(GetNumber(extractor.get(), NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION), 180);
    if (result == N_OK) break;
    ASSERT_EQ(result, N_E_OUT_OF_MEMORY);
    // Count and pointer are cleared together, so a loop over the classifiers after a failure runs
    // zero times.
    EXPECT_EQ(face.ClassifierCount, 0);
    EXPECT_EQ(face.Classifiers, nullptr);
  }
  EXPECT_EQ(face.ClassifierCount, 12);
}

TEST(ExtractorObject, TheLibraryTellsItsVersion) {
  NModuleVersionInfoW wide{};
  ASSERT_EQ(BioFeaturesGetInfoW(&wide), N_OK);
  NModuleVersionInfoA narrow{};
  ASSERT_EQ(BioFeaturesGetInfoA(&narrow), N_OK);
  for (const NInt* version : {&wide.versionMajor, &narrow.versionMajor}) {
    EXPECT_EQ(version[0], 3);
    EXPECT_EQ(version[1], 1);
    EXPECT_EQ(version[2], 1);
    EXPECT_EQ(version[3], 0);
  }
  EXPECT_EQ(std::u16string(wide.title), u"Tavrel BioFeatures 3.1");
  EXPECT_EQ(std::string(narrow.title), "Tavrel BioFeatures 3.1");
  EXPECT_EQ(wide.additionalInfo[0], 0);
  EXPECT_EQ(narrow.additionalInfo[0], 0);
  EXPECT_EQ(BioFeaturesGetInfoW(nullptr), N_E_ARGUMENT_NULL);
}

}  // namespace
}  // namespace facetest
