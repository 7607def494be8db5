// The work a stream does on each frame, behind an interface so that the
// stream's bookkeeping and its liveness check are independent of how faces
// are found and coded.
#pragma once

#include "NImage.h"
#include "NLTemplate.h"
#include "NleFaceRecords.h"

namespace nle {

// The settings an extraction runs with.
enum class ExtractionSettings {
  // As the extractor is configured.
  kConfigured,
  // Small templates of one subrecord, cheap to compare: a frame of a stream
  // with the liveness check.
  kSmall,
  // As configured but without the quality check: a frame chosen for the
  // final template of a live stream, which has passed it at the small size.
  kChosenFrame,
};

class FrameSteps {
 public:
  virtual ~FrameSteps() = default;

  // The best face of the image: *pDetected 1 and *pFace, or *pDetected 0.
  virtual NResult DetectFace(HNImage hImage, NBool* pDetected, NleFace* pFace) = 0;
  // The face of pDetails refined and its eyes located into pDetails.
  virtual NResult DetectFacialFeatures(HNImage hImage, NleDetectionDetails* pDetails) = 0;
  // A template from the image and details: *pHTemplate is a new template
  // with status 1, else NULL.
  virtual NResult Extract(HNImage hImage, NleDetectionDetails* pDetails,
                          ExtractionSettings settings, NleExtractionStatus* pStatus,
                          HNLTemplate* pHTemplate) = 0;
};

}  // namespace nle
