// Camera frames through the face library's stream extraction with the
// liveness check, as a logon would use them: each frame as 8-bit gray.
#pragma once

#include <vector>

#include "cameraroad/CameraFrames.h"
#include "NleExtraction.h"

namespace cameraroad {

struct StreamOutcome {
  NleExtractionStatus status = nleesNone;
  NInt baseFrameIndex = -1;
  Owned faceTemplate;  // with status 1
};

// One stream over all the frames, liveness checked against `threshold`
// (0 to 100).
NResult ExtractLiveFace(const std::vector<Owned>& frames, double threshold, StreamOutcome& outcome);

}  // namespace cameraroad
