// The exports of extraction from a run of camera frames.
#include "nbase/NCheck.h"
#include "nbase/NObjectHelpers.h"
#include "NleExtraction.h"
#include "common/AppendedFailure.h"
#include "face/stream/ExtractorFrameSteps.h"
#include "face/stream/FrameFeed.h"
#include "face/stream/StreamLifecycle.h"

namespace {

// Checks the output pointers here rather than in the export, so that a null one comes back as a
// failed result and ends the stream like a failed frame.
NResult FeedCheckedFrame(NLExtractor& extractor, HNImage hImage,
                         NleDetectionDetails* pDetectionDetails, NInt* pBaseFrameIndex,
                         HNLTemplate* pHTemplate, NleExtractionStatus* pStatus) {
  N_CHECK_NOT_NULL(pDetectionDetails);
  N_CHECK_NOT_NULL(pBaseFrameIndex);
  N_CHECK_NOT_NULL(pHTemplate);
  N_CHECK_NOT_NULL(pStatus);
  nle::ExtractorFrameSteps steps(extractor);
  const NResult result = nle::FeedFrame(extractor.Stream, steps, hImage, pDetectionDetails,
                                        pBaseFrameIndex, pHTemplate, pStatus);
  // Results that are not failures all become N_OK; the outcome of the frame reaches the caller
  // through pStatus.
  return NFailed(result) ? nfeatures::PassUpFrom("NleExtractNextEx", result) : N_OK;
}

}  // namespace

// Both checks return before the stream is touched, so a bad duration leaves a running stream as it
// was.
NResult NleExtractStart(HNLExtractor hExtractor, NInt durationInFrames) {
  NErrorReset();
  N_CHECK_HANDLE(hExtractor, NLExtractorTypeOf());
  if (durationInFrames < 1) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"durationInFrames is out of range",
                       u"durationInFrames");
  }
  nle::StartStream(NleExtractorOf(hExtractor).Stream, durationInFrames);
  return N_OK;
}

// A bad handle returns before there is a stream to end. After that, each failure ends the stream,
// and the caller has to start again.
NResult NleExtractNextEx(HNLExtractor hExtractor, HNImage hImage,
                         NleDetectionDetails* pDetectionDetails, NInt* pBaseFrameIndex,
                         HNLTemplate* pHTemplate, NleExtractionStatus* pStatus) {
  NErrorReset();
  N_CHECK_HANDLE(hExtractor, NLExtractorTypeOf());
  NLExtractor& extractor = NleExtractorOf(hExtractor);
  const NResult result =
      FeedCheckedFrame(extractor, hImage, pDetectionDetails, pBaseFrameIndex, pHTemplate, pStatus);
  if (NSucceeded(result)) return N_OK;
  // The result was taken before this call and is returned unchanged, so ending the stream does not
  // hide why it failed.
  nle::EndStream(extractor.Stream);
  return result;
}

// Passes a local in place of the base frame index, because the callee refuses a null pointer
// there; the index is then dropped.
NResult NleExtractNext(HNLExtractor hExtractor, HNImage hImage,
                       NleDetectionDetails* pDetectionDetails, HNLTemplate* pHTemplate,
                       NleExtractionStatus* pStatus) {
  NInt baseFrameIndex = -1;
  return NleExtractNextEx(hExtractor, hImage, pDetectionDetails, &baseFrameIndex, pHTemplate,
                          pStatus);
}
