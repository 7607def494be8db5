/*
 * Runs a set of camera frames through one extraction stream with the liveness check on, and
 * returns the state the stream reached after the last frame.
 */
#include "cameraroad/FaceStream.h"

#include "NImageOperations.h"
#include "NParameters.h"
#include "NPixelFormat.h"

namespace cameraroad {

NResult ExtractLiveFace(const std::vector<Owned>& frames, double threshold,
                        StreamOutcome& outcome) {
  HNLExtractor hExtractor = nullptr;
  NResult result = NleCreate(&hExtractor);
  if (NFailed(result)) return result;
  const Owned extractor(hExtractor);
  const NBool liveness = NTrue;
  // The check and its threshold are set before the stream starts, and the start is told how many
  // frames will follow.
  if (NFailed(result = NObjectSetParameterW(hExtractor, NLE_PARAMETER_USE_LIVENESS_CHECK, &liveness)) ||
      NFailed(result = NObjectSetParameterW(hExtractor, NLE_PARAMETER_LIVENESS_THRESHOLD, &threshold)) ||
      NFailed(result = NleExtractStart(hExtractor, static_cast<NInt>(frames.size())))) {
    return result;
  }
  for (const Owned& frame : frames) {
    HNImage hGray = nullptr;
    if (NFailed(result = NImageCreateFromImage(NPF_GRAY8, 0, frame.get(), &hGray))) return result;
    const Owned gray(hGray);
    NleDetectionDetails details{};
    HNLTemplate hTemplate = nullptr;
    result = NleExtractNextEx(hExtractor, hGray, &details, &outcome.baseFrameIndex, &hTemplate,
                              &outcome.status);
    if (NFailed(result)) return result;
    // Each frame overwrites the status, and reset frees the template of the frame before, so the
    // outcome describes the last frame processed.
    outcome.faceTemplate.reset(hTemplate);
  }
  return N_OK;
}

}  // namespace cameraroad
