/*
 * Drives a running stream one frame at a time. Each call detects and extracts through FrameSteps,
 * keeps a created template in the stream's lists and raises the worst status for a frame that
 * yielded none. Once the frame count reaches the duration, either the liveness evaluation or a
 * generalisation of all kept templates produces the result, and the stream is ended.
 */
#include "face/stream/FrameFeed.h"

#include "nbase/NCheck.h"
#include "NImageOperations.h"
#include "common/ObjectOwner.h"
#include "face/stream/LivenessCheck.h"
#include "face/stream/StreamLifecycle.h"
#include "face/templates/Generalization.h"

namespace nle {

namespace {

// Statuses rank by their numeric value, so a lower one never replaces a higher one already
// recorded.
void RaiseWorstStatus(NleStreamParams& stream, NleExtractionStatus status) {
  if (status > stream.WorstStatus) stream.WorstStatus = status;
}

NResult KeepTemplate(NleStreamParams& stream, nfeatures::ObjectOwner& frameTemplate) {
  // The owner lets go only after the list has accepted the handle; if adding fails, the template
  // still belongs to the owner and is not leaked.
  N_CHECK(nbase::ListAdd(stream.Templates, frameTemplate.get(),
                         N_LIST_EXPRESSION((pExtractor->Stream.Templates).Count)));
  frameTemplate.release();
  return N_OK;
}

// A frame of a stream with the liveness check: its copy, its details and
// its small template, added together so that the three lists stay in step.
NResult KeepLiveFrame(NleStreamParams& stream, HNImage hImage, const NleDetectionDetails& details,
                      nfeatures::ObjectOwner& frameTemplate) {
  // Room is made in all three lists before anything is added, so running out of memory here cannot
  // leave one list longer than another. EvaluateLiveness refuses lists of unequal length.
  N_CHECK(nbase::ListEnsureCapacity(stream.Frames, NLong{stream.Frames.Count} + 1));
  N_CHECK(nbase::ListEnsureCapacity(stream.Details, NLong{stream.Details.Count} + 1));
  N_CHECK(nbase::ListEnsureCapacity(stream.Templates, NLong{stream.Templates.Count} + 1));
  // The stream needs its own copy because chosen frames are extracted again after the last frame.
  HNImage hClone = nullptr;
  N_CHECK(NImageClone(hImage, &hClone));
  nfeatures::ObjectOwner clone(hClone);
  N_CHECK(
      nbase::ListAdd(stream.Frames, hClone, N_LIST_EXPRESSION((pExtractor->Stream.Frames).Count)));
  clone.release();
  N_CHECK(nbase::ListAdd(stream.Details, details,
                         N_LIST_EXPRESSION((pExtractor->Stream.Details).Count)));
  return KeepTemplate(stream, frameTemplate);
}

// The frame's own status: 2 without a face, else that of its extraction.
NResult ExtractFrame(NleStreamParams& stream, FrameSteps& steps, HNImage hImage,
                     NleDetectionDetails* pDetails, NleExtractionStatus* pFrameStatus) {
  N_CHECK(steps.DetectFace(hImage, &pDetails->FaceAvailable, &pDetails->Face));
  if (!pDetails->FaceAvailable) {
    *pFrameStatus = nleesFaceNotDetected;
    return N_OK;
  }
  // The eyes are not required: extraction also works from the face alone.
  N_CHECK(steps.DetectFacialFeatures(hImage, pDetails));
  const bool liveness = stream.UseLivenessCheck != 0;
  HNLTemplate hTemplate = nullptr;
  N_CHECK(steps.Extract(hImage, pDetails,
                        liveness ? ExtractionSettings::kSmall : ExtractionSettings::kConfigured,
                        pFrameStatus, &hTemplate));
  // No template is an outcome, not an error: the frame's status goes back to FeedFrame, and
  // nothing is added to the lists.
  if (*pFrameStatus != nleesTemplateCreated) return N_OK;
  nfeatures::ObjectOwner frameTemplate(hTemplate);
  return liveness ? KeepLiveFrame(stream, hImage, *pDetails, frameTemplate)
                  : KeepTemplate(stream, frameTemplate);
}

// The end of a stream without the liveness check: the templates of all
// frames generalised into one, or 300 without any.
NResult GeneralizeStream(const NleStreamParams& stream, NleExtractionStatus* pStatus,
                         NInt* pBaseFrameIndex, HNLTemplate* pHTemplate) {
  if (stream.Templates.Count == 0) {
    *pStatus = nleesNoTemplateFromStream;
    return N_OK;
  }
  N_CHECK(GeneralizeTemplates(stream.MaxRecordsPerTemplate, stream.Templates.Count,
                              stream.Templates.Items, pHTemplate));
  *pStatus = nleesTemplateCreated;
  *pBaseFrameIndex = stream.FrameIndex - 1;
  return N_OK;
}

}  // namespace

NResult FeedFrame(NleStreamParams& stream, FrameSteps& steps, HNImage hImage,
                  NleDetectionDetails* pDetails, NInt* pBaseFrameIndex, HNLTemplate* pHTemplate,
                  NleExtractionStatus* pStatus) {
  if (!stream.StreamActive) {
    return nbase::Fail(N_E_INVALID_OPERATION, u"Extraction from stream is not initialized");
  }
  *pBaseFrameIndex = -1;
  *pHTemplate = nullptr;
  *pStatus = nleesNone;
  pDetails->FaceAvailable = 0;
  pDetails->EyesAvailable = 0;
  // Counted before the extraction, so a frame without a face also uses up part of the duration.
  ++stream.FrameIndex;
  NleExtractionStatus frameStatus = nleesNone;
  N_CHECK(ExtractFrame(stream, steps, hImage, pDetails, &frameStatus));
  if (frameStatus > nleesTemplateCreated) RaiseWorstStatus(stream, frameStatus);
  if (stream.FrameIndex < stream.DurationInFrames) return N_OK;

  NleExtractionStatus endStatus = nleesNone;
  if (stream.UseLivenessCheck) {
    N_CHECK(EvaluateLiveness(stream, steps, &endStatus, pBaseFrameIndex, pHTemplate));
  } else {
    N_CHECK(GeneralizeStream(stream, &endStatus, pBaseFrameIndex, pHTemplate));
  }
  // A created template overrides whatever single frames reported: a stream with some faceless
  // frames (2) still ends with 1. Otherwise the highest status stands, so 2 followed by 300 gives
  // 300, while an end status of nleesNone leaves the worst frame status as it was.
  if (endStatus == nleesTemplateCreated) {
    stream.WorstStatus = nleesTemplateCreated;
  } else {
    RaiseWorstStatus(stream, endStatus);
  }
  *pStatus = static_cast<NleExtractionStatus>(stream.WorstStatus);
  EndStream(stream);
  return N_OK;
}

}  // namespace nle
