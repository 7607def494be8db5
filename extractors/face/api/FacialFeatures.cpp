// The eyes of a detected face for the caller: its roll refined, then its
// eyes located at that roll.
#include "NleFaceDetection.h"
#include "common/AppendedFailure.h"
#include "face/api/ImageArguments.h"
#include "face/instance/NLExtractorObject.h"
#include "face/locate/EyeLocation.h"

namespace {

// Works directly on details.Face, so the refined yaw, pitch and roll reach the caller along with
// the eyes.
NResult LocateFeatures(const NleEyesParams& params, HNImage hImage,
                       NleDetectionDetails& details) {
  NleFace& face = details.Face;
  double unused1 = 0, unused2 = 0, symmetry = 0;
  N_CHECK(NleRefineRoll(&face, hImage, &params, &face.Yaw, &face.Pitch, &face.Roll, &unused1,
                        &unused2, &symmetry));
  NlePoint first{}, second{};
  double firstConfidence = 0, secondConfidence = 0;
  // Must follow NleRefineRoll, because face.Roll is now the refined angle at which the eyes are
  // searched.
  N_CHECK(NleLocateEyes(&face, hImage, face.Roll, &params, &first, &second, &firstConfidence,
                        &secondConfidence));
  details.LeftEyeCenter = {first.X, first.Y, firstConfidence};
  details.RightEyeCenter = {second.X, second.Y, secondConfidence};
  // One eye with a confidence above 0 is enough, so a caller that needs both must look at each
  // confidence.
  details.EyesAvailable = firstConfidence > 0 || secondConfidence > 0 ? NTrue : NFalse;
  return N_OK;
}

}  // namespace

// Takes the box from pFace rather than from the details, whose face is overwritten.
NResult NleDetectFacialFeatures(HNLExtractor hExtractor, HNImage hImage, const NleFace* pFace,
                                NleDetectionDetails* pDetectionDetails) {
  NErrorReset();
  N_CHECK(nle::CheckExtractorAndImage(hExtractor, hImage));
  N_CHECK_NOT_NULL(pFace);
  N_CHECK_NOT_NULL(pDetectionDetails);
  // Eyes have no place in a box without area.
  if (pFace->Width <= 0 || pFace->Height <= 0) {
    return nbase::Fail(N_E_ARGUMENT, u"pFace is invalid", u"pFace");
  }
  NleDetectionDetails& details = *pDetectionDetails;
  details.FaceAvailable = NTrue;
  details.Face = *pFace;
  // Set before the search, so that a failure in it leaves the details with a face and no eyes.
  details.EyesAvailable = NFalse;
  const NResult result = LocateFeatures(NleExtractorOf(hExtractor).Eyes, hImage, details);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  return N_OK;
}
