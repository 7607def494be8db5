// The overall quality: the three measures and the smallest of their bytes.
#include "face/quality/FaceQuality.h"

#include <algorithm>

#include "nbase/NCheck.h"

// Feeds each raw measure into its byte conversion and gathers the results in a local struct, which
// is copied to the caller only once every step has succeeded, so a failure leaves the caller's
// details untouched.
NResult NleComputeFaceQuality(HNImage pImage, NleFaceQualityDetails* pFaceQualityDetails) {
  N_CHECK_NOT_NULL(pImage);
  N_CHECK_NOT_NULL(pFaceQualityDetails);
  NInt levels = 0;
  NULong flat = 0;
  double sharpness = 0.0;
  NleFaceQualityDetails details{};
  N_CHECK(NleCountGrayLevels(pImage, &levels));
  N_CHECK(NleCountQualityFromCount(pImage, levels, &details.CountQuality));
  N_CHECK(NleCountConstantAreas(pImage, &flat));
  N_CHECK(NleConstantsQualityFromCount(pImage, flat, &details.ConstantsQuality));
  N_CHECK(NleMeasureSharpness(pImage, &sharpness));
  N_CHECK(NleSharpnessQualityFromSharpness(pImage, sharpness, &details.SharpnessQuality));
  // One poor measure is enough: bytes 200, 90 and 255 give 90.
  details.OverallQuality =
      std::min({details.CountQuality, details.ConstantsQuality, details.SharpnessQuality});
  *pFaceQualityDetails = details;
  return N_OK;
}
