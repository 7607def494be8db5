// Roll refinement: the face region is rendered upright under each whole
// degree of turn within 20 degrees of the current roll, and the turn whose
// contrast-normalised patch is most mirror-symmetric about its middle
// column wins. With the frontal-face classifier, only turns whose patches
// score near the best face score compete.
#include <algorithm>
#include <array>

#include "nbase/NCheck.h"
#include "NPixelFormat.h"
#include "common/AppendedFailure.h"
#include "common/GrayRaster.h"
#include "common/ObjectOwner.h"
#include "face/locate/EyeLocation.h"
#include "face/locate/FrontalScores.h"
#include "face/locate/MirrorDifference.h"
#include "face/locate/PatchContrast.h"
#include "face/locate/PositionRounding.h"
#include "face/locate/RollStrip.h"
#include "face/locate/RotatedPatch.h"
#include "face/locate/ScaledSource.h"

namespace {

using nle::kRollCandidateCount;

// The face box's width is brought near the patch size.
constexpr double kPatchTarget = nle::kRollPatchSize;
// The patch covers 1.5 box widths by 1.5 box heights.
constexpr double kRegionHalfSize = 0.75;
// Columns about which the symmetry is measured: the patch's middle and its
// neighbours two pixels either side.
constexpr NUInt kMiddleAxis = nle::kRollPatchSize / 2;
constexpr std::array<NUInt, 3> kAxes = {kMiddleAxis - 2, kMiddleAxis, kMiddleAxis + 2};
// The classifier keeps the turns scoring at least 95 % of the best score,
// but never asks for more than 52 %.
constexpr double kScoreShare = 0.95;
constexpr double kScoreCeiling = 52.0;
constexpr NULong kMaxDifference = 255;

// The candidates the classifier lets compete: from the first to the last
// whose score reaches the share of the best.
struct CandidateRange {
  NUInt first;
  NUInt last;
};

CandidateRange RangeOf(const std::array<double, kRollCandidateCount>& scores) {
  const double best = *std::max_element(scores.begin(), scores.end());
  const double needed = std::min(kScoreShare * best, kScoreCeiling);
  NUInt first = 0, last = kRollCandidateCount - 1;
  while (scores[first] < needed) ++first;
  while (scores[last] < needed) --last;
  return {first, last};
}

// Roll stays within -180..180 however far the correction turns it.
NShort WrapDegrees(NInt degrees) {
  if (degrees > 180 || degrees < -180) degrees = ((degrees % 360) + 540) % 360 - 180;
  return static_cast<NShort>(degrees);
}

}  // namespace

NResult NleRefineRoll(const NleFace* pFace, HNImage pImage, const NleEyesParams* pEyesParams,
                      NShort* pYaw, NShort* pPitch, NShort* pRoll, double* pValue1, double* pValue2,
                      double* pSymmetry) {
  N_CHECK_NOT_NULL(pFace);
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pEyesParams);
  N_CHECK_NOT_NULL(pYaw);
  N_CHECK_NOT_NULL(pPitch);
  N_CHECK_NOT_NULL(pRoll);
  N_CHECK_NOT_NULL(pValue1);
  N_CHECK_NOT_NULL(pValue2);
  N_CHECK_NOT_NULL(pSymmetry);
  // A box without area has no scale to bring near the patch size.
  if (pFace->Width <= 0 || pFace->Height <= 0) {
    return nbase::Fail(N_E_ARGUMENT, u"pFace is invalid", u"pFace");
  }
  NleCascadeClassifier* const classifier =
      pEyesParams->UseFrontalFaceClassifier ? pEyesParams->FrontalFaceClassifier : nullptr;
  if (pEyesParams->UseFrontalFaceClassifier) {
    N_CHECK_NOT_NULL(pEyesParams->FrontalFaceClassifier);
    if (classifier->Evaluate == nullptr) {
      return nbase::Fail(N_E_ARGUMENT, u"pEyesParams->FrontalFaceClassifier has no model",
                         u"pEyesParams");
    }
  }

  nle::ScaledSource source{};
  NResult result = nle::ScaleForSampling(pImage, pFace->Width, kPatchTarget, &source);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  const double s = source.scale;
  HNImage hStrip = nullptr;
  result = NImageCreate(NPF_GRAY8, nle::kRollStripWidth, nle::kRollPatchSize, nle::kRollStripWidth,
                        0.0f, 0.0f, &hStrip);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  const nfeatures::ObjectOwner stripOwner(hStrip);
  nfeatures::GrayRaster strip{};
  nfeatures::GrayRasterOf(hStrip, &strip);

  const NInt a = nle::TruncToInt(kRegionHalfSize * pFace->Width * s + 0.5);
  const NInt b = nle::TruncToInt(kRegionHalfSize * pFace->Height * s + 0.5);
  const NInt cx = nle::RoundHalfAway((pFace->X + pFace->Width / 2.0) * s);
  const NInt cy = nle::RoundHalfAway((pFace->Y + pFace->Height / 2.0) * s);
  for (NUInt k = 0; k < kRollCandidateCount; ++k) {
    const auto angle = static_cast<float>(*pRoll - nle::RollCorrectionOf(k));
    nle::SampleRotatedPatch(source.raster, cx, cy, angle, a, b, nle::PatchOf(strip, k));
  }

  CandidateRange range{0, kRollCandidateCount - 1};
  if (classifier != nullptr) {
    std::array<double, kRollCandidateCount> scores{};
    result = nle::FrontalFaceScores(classifier, hStrip, scores.data());
    if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
    range = RangeOf(scores);
  }

  NULong middleMinimum = kMaxDifference * nle::kMirrorTermCount;
  NULong bestTotal = 0;
  NUInt best = 0;
  for (NUInt k = 0; k < kRollCandidateCount; ++k) {
    const nfeatures::GrayRaster patch = nle::PatchOf(strip, k);
    nle::NormaliseInnerContrast(patch);
    NULong total = 0;
    for (const NUInt axis : kAxes) {
      const NULong sum = nle::MirrorDifferenceSum(patch, axis);
      total += sum;
      if (axis == kMiddleAxis) middleMinimum = std::min(middleMinimum, sum);
    }
    // The first of equal totals wins: the turn nearest to -20 degrees.
    const bool competes = k >= range.first && k <= range.last;
    if (competes && (k == range.first || total < bestTotal)) {
      best = k;
      bestTotal = total;
    }
  }

  *pRoll = WrapDegrees(*pRoll - nle::RollCorrectionOf(best));
  *pYaw = 0;
  *pPitch = 0;
  *pValue1 = 0.0;
  *pValue2 = 0.0;
  *pSymmetry = static_cast<double>(middleMinimum) / nle::kMirrorTermCount;
  return N_OK;
}
