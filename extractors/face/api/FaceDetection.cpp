// Detection for the caller: the driver's boxes with their confidences,
// filtered by the extractor's threshold.
#include <climits>
#include <utility>

#include "NleFaceDetection.h"
#include "common/AppendedFailure.h"
#include "common/ScratchBlock.h"
#include "face/api/FaceConfidence.h"
#include "face/api/ImageArguments.h"
#include "face/detect/DetectionList.h"
#include "face/detect/FaceDetector.h"
#include "face/instance/NLExtractorObject.h"

namespace {

// Picks one face in a single pass over the detections. pFace is written only when a face is kept,
// so callers must look at pDetected first.
NResult DetectMostConfident(const NleFaceParams& params, HNImage hImage, NBool* pDetected,
                            NleFace* pFace) {
  nle::DetectionList detections;
  N_CHECK(detections.Init());
  // The preference for large faces is left to the driver here; DetectAll passes NFalse instead and
  // orders by width itself.
  N_CHECK(NleDetectFacesInternal(hImage, &params, params.FavorLargestFace ? NTrue : NFalse,
                                 detections.get()));
  // A face must beat the threshold and every face kept before it.
  double keptConfidence = params.ConfidenceThreshold;
  // Points into the list that detections owns, so the face must be copied out before this function
  // returns.
  const NleDetection* kept = nullptr;
  for (NInt i = 0; i < detections->Count; ++i) {
    const double confidence = nle::ConfidenceOf(detections->Items[i].Score);
    // Strictly greater, so the earlier of two equal confidences stays. With a threshold of 0 a
    // score below 25% still passes, because ConfidenceOf turns it into DBL_EPSILON.
    if (confidence > keptConfidence) {
      keptConfidence = confidence;
      kept = &detections->Items[i];
    }
  }
  *pDetected = kept != nullptr ? NTrue : NFalse;
  if (kept != nullptr) *pFace = nle::FaceOf(*kept);
  return N_OK;
}

// Moves the face of the largest key to the end of 0 .. last, for last from
// the end down to 1: ascending keys, the earlier of equal keys further back.
void SortByKeys(NleFace* faces, double* keys, NInt count) {
  // Keys 30, 30, 10 become 10, 30, 30, with the face that came first now last. A count of 0 or 1
  // skips the loop.
  for (NInt last = count - 1; last > 0; --last) {
    NInt largest = 0;
    for (NInt i = 1; i <= last; ++i) {
      if (keys[i] > keys[largest]) largest = i;
    }
    std::swap(keys[largest], keys[last]);
    std::swap(faces[largest], faces[last]);
  }
}

// Returns all faces above the threshold, best first. The array comes from the core allocator and
// passes to the caller, to be freed with NFree; when no face passes, the caller gets a count of 0
// and NULL.
NResult DetectAll(const NleFaceParams& params, HNImage hImage, NInt* pFaceCount,
                  NleFace** pArFaces) {
  nle::DetectionList detections;
  N_CHECK(detections.Init());
  N_CHECK(NleDetectFacesInternal(hImage, &params, NFalse, detections.get()));
  nfeatures::Scratch<NleFace> faces;
  nfeatures::Scratch<double> keys;
  // Sized for every detection, since the filter below can only shorten the list.
  N_CHECK(nfeatures::AllocateScratch(detections->Count, faces));
  N_CHECK(nfeatures::AllocateScratch(detections->Count, keys));
  NInt count = 0;
  for (NInt i = 0; i < detections->Count; ++i) {
    const NleFace face = nle::FaceOf(detections->Items[i]);
    if (!(face.Confidence > params.ConfidenceThreshold)) continue;
    // Keys run backwards so that the ascending sort puts the best face first: widths 200 and 80
    // give 2147483447 and 2147483567, confidences 90 and 60 give 10 and 40.
    keys[count] = params.FavorLargestFace ? static_cast<double>(INT_MAX) - face.Width
                                          : 100 - face.Confidence;
    faces[count++] = face;
  }
  SortByKeys(faces.get(), keys.get(), count);
  *pFaceCount = count;
  *pArFaces = count > 0 ? faces.release() : nullptr;
  return N_OK;
}

}  // namespace

NResult NleDetectFace(HNLExtractor hExtractor, HNImage hImage, NBool* pDetected, NleFace* pFace) {
  NErrorReset();
  N_CHECK(nle::CheckExtractorAndImage(hExtractor, hImage));
  N_CHECK_NOT_NULL(pDetected);
  N_CHECK_NOT_NULL(pFace);
  const NResult result =
      DetectMostConfident(NleExtractorOf(hExtractor).Face, hImage, pDetected, pFace);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  return N_OK;
}

NResult NleDetectFaces(HNLExtractor hExtractor, HNImage hImage, NInt* pFaceCount,
                       NleFace** pArFaces) {
  NErrorReset();
  N_CHECK(nle::CheckExtractorAndImage(hExtractor, hImage));
  N_CHECK_NOT_NULL(pFaceCount);
  N_CHECK_NOT_NULL(pArFaces);
  const NResult result = DetectAll(NleExtractorOf(hExtractor).Face, hImage, pFaceCount, pArFaces);
  if (NFailed(result)) return nfeatures::PassUpFrom(__func__, result);
  return N_OK;
}
