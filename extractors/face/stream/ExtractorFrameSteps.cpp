#include "face/stream/ExtractorFrameSteps.h"

#include "NleExtraction.h"
#include "NleFaceDetection.h"

namespace nle {

NResult ExtractorFrameSteps::DetectFace(HNImage hImage, NBool* pDetected, NleFace* pFace) {
  return NleDetectFace(&extractor_.Header, hImage, pDetected, pFace);
}

NResult ExtractorFrameSteps::DetectFacialFeatures(HNImage hImage, NleDetectionDetails* pDetails) {
  const NleFace face = pDetails->Face;
  return NleDetectFacialFeatures(&extractor_.Header, hImage, &face, pDetails);
}

NResult ExtractorFrameSteps::Extract(HNImage hImage, NleDetectionDetails* pDetails,
                                     ExtractionSettings settings, NleExtractionStatus* pStatus,
                                     HNLTemplate* pHTemplate) {
  switch (settings) {
    case ExtractionSettings::kSmall:
      return ExtractSmall(hImage, pDetails, pStatus, pHTemplate);
    case ExtractionSettings::kChosenFrame:
      return ExtractWithoutQualityCheck(hImage, pDetails, pStatus, pHTemplate);
    case ExtractionSettings::kConfigured:
      break;
  }
  return NleExtractUsingDetails(&extractor_.Header, hImage, pDetails, pStatus, pHTemplate);
}

// The Small row is written in place, below the setter that a running stream
// refuses; the setter then restores the configured size with its own row, so
// translation types set one by one do not survive a frame. Compression stays
// off meanwhile: a small template has its one subrecord already, and
// compressing it to a larger size would fail every frame.
NResult ExtractorFrameSteps::ExtractSmall(HNImage hImage, NleDetectionDetails* pDetails,
                                          NleExtractionStatus* pStatus, HNLTemplate* pHTemplate) {
  NleExtractParams& params = extractor_.Extract;
  const NleTemplateSize configured = params.TemplateSize;
  const NBool compress = params.Compress;
  params.TemplateSize = nletsSmall;
  params.CenterTranslType = 0;
  params.CornerTranslType = -1;
  params.SideTranslType = -1;
  params.Compress = 0;
  const NResult result =
      NleExtractUsingDetails(&extractor_.Header, hImage, pDetails, pStatus, pHTemplate);
  params.Compress = compress;
  const NResult restored = NleSetTemplateSize(&params, configured);
  return NFailed(result) ? result : restored;
}

NResult ExtractorFrameSteps::ExtractWithoutQualityCheck(HNImage hImage,
                                                        NleDetectionDetails* pDetails,
                                                        NleExtractionStatus* pStatus,
                                                        HNLTemplate* pHTemplate) {
  NleExtractParams& params = extractor_.Extract;
  const NBool checkFaceQuality = params.CheckFaceQuality;
  params.CheckFaceQuality = 0;
  const NResult result =
      NleExtractUsingDetails(&extractor_.Header, hImage, pDetails, pStatus, pHTemplate);
  params.CheckFaceQuality = checkFaceQuality;
  return result;
}

}  // namespace nle
