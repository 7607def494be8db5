// The exports that turn one image into a face template.
#include "nbase/NCheck.h"
#include "NleExtraction.h"
#include "NleFaceDetection.h"
#include "common/AppendedFailure.h"
#include "face/api/ImageArguments.h"
#include "face/api/TemplateExtraction.h"

namespace {

// A face box that extraction would place the eyes in: a zero-size box
// (detection's fallback with ConfidenceThreshold 0) puts both eyes on one
// point and leaves nothing to normalise.
bool HasUsableFace(const NleDetectionDetails& details) {
  // Passes when no face is marked available, because eyes alone are enough for extraction. A 0 x 0
  // box marked available is refused.
  return !details.FaceAvailable || (details.Face.Width > 0 && details.Face.Height > 0);
}

}  // namespace

// Extracts from details the caller already has, skipping detection. Once pStatus is known to be
// non-null it is set to nleesNone, so a refusal by any later check leaves that value in it.
NResult NleExtractUsingDetails(HNLExtractor hExtractor, HNImage hImage,
                               NleDetectionDetails* pDetectionDetails, NleExtractionStatus* pStatus,
                               HNLTemplate* pHTemplate) {
  NErrorReset();
  N_CHECK_NOT_NULL(pStatus);
  *pStatus = nleesNone;
  N_CHECK(nle::CheckExtractorAndImage(hExtractor, hImage));
  N_CHECK_NOT_NULL(pDetectionDetails);
  N_CHECK_NOT_NULL(pHTemplate);
  // Either one is enough: a face without eyes or eyes without a face goes on to the extraction
  // core.
  if (!pDetectionDetails->FaceAvailable && !pDetectionDetails->EyesAvailable) {
    return nbase::Fail(
        N_E_ARGUMENT,
        u"Face of facial features locations are not present in the detection details");
  }
  if (!HasUsableFace(*pDetectionDetails)) {
    return nbase::Fail(N_E_ARGUMENT, u"The specified face has non-positive width or height");
  }
  const NResult result = nle::ExtractTemplate(NleExtractorOf(hExtractor), hImage, pDetectionDetails,
                                              pStatus, pHTemplate);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : N_OK;
}

// Chains face detection, eye location and extraction, each step filling the details that the next
// one reads. Finding no face or no eyes is not an error: the call returns N_OK with the reason in
// pStatus and a NULL template. The extractor and image are checked by NleDetectFace.
NResult NleExtract(HNLExtractor hExtractor, HNImage hImage, NleDetectionDetails* pDetectionDetails,
                   NleExtractionStatus* pStatus, HNLTemplate* pHTemplate) {
  NErrorReset();
  N_CHECK_NOT_NULL(pDetectionDetails);
  N_CHECK_NOT_NULL(pStatus);
  N_CHECK_NOT_NULL(pHTemplate);
  *pStatus = nleesNone;
  // Cleared first, so that a detection that fails early does not leave the caller's old flags
  // standing.
  pDetectionDetails->FaceAvailable = 0;
  pDetectionDetails->EyesAvailable = 0;
  NResult result = NleDetectFace(hExtractor, hImage, &pDetectionDetails->FaceAvailable,
                                 &pDetectionDetails->Face);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  if (!pDetectionDetails->FaceAvailable) {
    *pStatus = nleesFaceNotDetected;
    *pHTemplate = nullptr;
    return N_OK;
  }
  // A copy, because NleDetectFacialFeatures writes to the Face inside the same details it is
  // given.
  const NleFace face = pDetectionDetails->Face;
  result = NleDetectFacialFeatures(hExtractor, hImage, &face, pDetectionDetails);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  if (!pDetectionDetails->EyesAvailable) {
    *pStatus = nleesEyesNotDetected;
    *pHTemplate = nullptr;
    return N_OK;
  }
  result = NleExtractUsingDetails(hExtractor, hImage, pDetectionDetails, pStatus, pHTemplate);
  return NFailed(result) ? nfeatures::PassUpFrom(__func__, result) : N_OK;
}
