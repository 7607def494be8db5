// The extractor's defaults, and the end of a stream that a reset implies.
#include <cmath>

#include "nbase/NCheck.h"
#include "face/instance/NLExtractorObject.h"

namespace {

// The float nearest to pi / 20.
constexpr float kRsaThreshold = 0.15707964F;

// The fields are written directly, not through the parameter hooks, so the classifiers and their
// scale ranges still match the old values until NleRebuildClassifiers runs.
void SetFaceDefaults(NleFaceParams& face) {
  face.MinIod = 40;
  face.MaxIod = 4000;
  // The stored form of 50.
  face.ConfidenceThreshold = 50;
  face.FavorLargestFace = NTrue;
  // 15 is the largest deviation for which ClassifierCountFor returns 1, so the defaults need a
  // single cascade; 16 would already ask for three.
  face.MaxRollAngleDeviation = 15;
  face.Deinterlace = NFalse;
  face.StretchContrast = NFalse;
  // Three scales per doubling.
  face.ImageRatioStep = static_cast<float>(std::pow(2.0, 1.0 / 3.0));
}

void SetEyesDefaults(NleEyesParams& eyes) {
  eyes.UseRadialSymmetry = NTrue;
  eyes.ObserveX = 63;
  eyes.ObserveY = 42;
  eyes.MinRadius = 10;
  eyes.MaxRadius = 12;
  eyes.RsvThreshold = 200000;
  eyes.RsaThreshold = kRsaThreshold;
  eyes.RscThreshold = 0.13F;
}

// The normalised size, the filter counts and both grids are left out: CreateGrids sets them at
// construction and a reset must keep them.
void SetExtractDefaults(NleExtractParams& extract) {
  extract.UseDetectedEyes = NFalse;
  // Sets the translation types of Large: 2, -1, 0.
  static_cast<void>(NleSetTemplateSize(&extract, nletsLarge));
  extract.CheckTooCloseToImageBorder = NFalse;
  extract.YawAngle = 15.0;
  extract.PitchAngle = 15.0;
  extract.RollAngle = 0.0;
  extract.RadiusCoef = 1.5;
  extract.UseGeometricNormalization = NTrue;
  extract.CorrectionAngle = 0;
  extract.Numerator = 1;
  extract.Denominator = 1;
  extract.UpDenominator = 0;
  extract.CheckFaceQuality = NTrue;
  extract.FaceQualityThreshold = 128;
  extract.UsePhotometricNormalization = NTrue;
  extract.UsePhnSqiWithGlobalHistEq = NTrue;
  extract.UsePhnDog = NFalse;
  extract.UsePhnLocalHistEq = NTrue;
  extract.UsePhnLocalNormalization = NTrue;
  extract.UsePhnSumOfLheAndLN = NFalse;
  extract.SumPhotometricNormalizations = NTrue;
  extract.PhnSqiBlurRadius = 4;
  extract.PhnLocalNormalizationRadius = 4;
  extract.PhnLocalHistEqRadius = 4;
  extract.UseClusterNormalization = NTrue;
  extract.Compress = NFalse;
  extract.CompressedTemplateSize = nletsSmall;
  extract.DeinterlaceVertically = NFalse;
}

void SetStreamDefaults(NleStreamParams& stream) {
  stream.BestRecordCount = 5;
  stream.UseLivenessCheck = NFalse;
  stream.LivenessThreshold = 50.0;
  stream.MaxRecordsPerTemplate = 4;
  // Clearing this flag is what lets CanModify accept parameter changes again after a reset.
  stream.StreamActive = NFalse;
  stream.DurationInFrames = -1;
  NleReleaseStreamItems(&stream);
}

}  // namespace

// Frames and Templates hold objects that are freed one by one; Details entries are just dropped
// with the count. The list storage stays for reuse, and Dispose frees it after this call. In a
// zero-filled instance the counts are 0, so nothing is freed.
void NleReleaseStreamItems(NleStreamParams* pParams) {
  NleStreamParams& stream = *pParams;
  for (NInt i = 0; i < stream.Frames.Count; ++i) NObjectFree(stream.Frames.Items[i]);
  for (NInt i = 0; i < stream.Templates.Count; ++i) NObjectFree(stream.Templates.Items[i]);
  stream.Frames.Count = 0;
  stream.Details.Count = 0;
  stream.Templates.Count = 0;
}

// The Face block comes first so that the classifiers are rebuilt for its
// defaults; a failed rebuild still leaves every other default written.
NResult NleSetDefaultParameters(NLExtractor* pExtractor) {
  NLExtractor& extractor = *pExtractor;
  SetFaceDefaults(extractor.Face);
  // Needs the new roll range, step and IODs in place. The image size comes from the first old
  // classifier, or is 640 x 480 when there is none.
  const NResult rebuilt = NleRebuildClassifiers(&extractor.Face);
  SetEyesDefaults(extractor.Eyes);
  SetExtractDefaults(extractor.Extract);
  SetStreamDefaults(extractor.Stream);
  return rebuilt;
}
