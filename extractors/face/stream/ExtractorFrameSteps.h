// The frame steps of a stream on a face extractor: its own detection and
// extraction operations, run with the settings each stage of the stream
// asks for.
#pragma once

#include "face/instance/NLExtractorObject.h"
#include "face/stream/FrameSteps.h"

namespace nle {

class ExtractorFrameSteps final : public FrameSteps {
 public:
  explicit ExtractorFrameSteps(NLExtractor& extractor) : extractor_(extractor) {}

  NResult DetectFace(HNImage hImage, NBool* pDetected, NleFace* pFace) override;
  NResult DetectFacialFeatures(HNImage hImage, NleDetectionDetails* pDetails) override;
  NResult Extract(HNImage hImage, NleDetectionDetails* pDetails, ExtractionSettings settings,
                  NleExtractionStatus* pStatus, HNLTemplate* pHTemplate) override;

 private:
  NResult ExtractSmall(HNImage hImage, NleDetectionDetails* pDetails, NleExtractionStatus* pStatus,
                       HNLTemplate* pHTemplate);
  NResult ExtractWithoutQualityCheck(HNImage hImage, NleDetectionDetails* pDetails,
                                     NleExtractionStatus* pStatus, HNLTemplate* pHTemplate);

  NLExtractor& extractor_;
};

}  // namespace nle
