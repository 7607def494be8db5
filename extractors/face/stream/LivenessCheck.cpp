/*
 * Decides at the end of a stream whether its frames show a live face, and builds the final
 * template if so. The small templates are compared with each other, and the similarity matrix and
 * the measured motion give a score. If that reaches the threshold, the most typical frames are
 * extracted again with the chosen-frame settings and voted into one record. A failed check is
 * reported through the status, not as an error.
 */
#include "face/stream/LivenessCheck.h"

#include <new>
#include <vector>

#include "nbase/NCheck.h"
#include "biorecords/NRecordLayouts.h"
#include "common/ObjectOwner.h"
#include "face/stream/FrameChoice.h"
#include "face/stream/LivenessScore.h"
#include "face/stream/MotionMeasure.h"
#include "face/templates/Generalization.h"

namespace nle {

namespace {

NResult RefuseStream() { return nbase::Fail(N_E_INVALID_OPERATION); }

// The one subrecord of each frame's small template; all have *pSize bytes.
NResult SmallSubrecords(const NleStreamParams& stream, std::vector<const NByte*>& subrecords,
                        NInt* pSize) {
  // The collected pointers refer into the stream's templates, so they are valid only while those
  // are kept.
  for (NInt i = 0; i < stream.Templates.Count; ++i) {
    const auto* pTemplate = reinterpret_cast<const NLTemplate*>(stream.Templates.Items[i]);
    if (pTemplate->Records.Count != 1) return RefuseStream();
    const auto* pRecord = reinterpret_cast<const NLRecord*>(pTemplate->Records.Items[0]);
    // The first template sets the size and later ones must match it, because MeasureSimilarity
    // takes a single size for all subrecords.
    if (pRecord->Subrecords.Count != 1 || pRecord->SubrecordSize == 0 ||
        (i > 0 && pRecord->SubrecordSize != *pSize)) {
      return RefuseStream();
    }
    *pSize = pRecord->SubrecordSize;
    subrecords.push_back(pRecord->Subrecords.Items[0]);
  }
  return N_OK;
}

// The chosen frames extracted again from their kept copies and details, in
// frame order; those that yield a template add it to chosen.
NResult ExtractChosen(const NleStreamParams& stream, FrameSteps& steps,
                      const std::vector<NInt>& frames, std::vector<nfeatures::ObjectOwner>& chosen) {
  chosen.reserve(frames.size());
  for (const NInt frame : frames) {
    // Works on a copy, since Extract takes the details through a non-const pointer and the stream
    // must stay unchanged.
    NleDetectionDetails details = stream.Details.Items[frame];
    NleExtractionStatus status = nleesNone;
    HNLTemplate hTemplate = nullptr;
    N_CHECK(steps.Extract(stream.Frames.Items[frame], &details, ExtractionSettings::kChosenFrame,
                          &status, &hTemplate));
    if (status == nleesTemplateCreated) chosen.emplace_back(hTemplate);
  }
  return N_OK;
}

// One record voted from the chosen frames' templates.
NResult VoteChosen(const std::vector<nfeatures::ObjectOwner>& chosen, HNLTemplate* pHTemplate) {
  // Borrowed handles only; the templates remain owned by chosen.
  std::vector<HNLTemplate> handles;
  handles.reserve(chosen.size());
  for (const nfeatures::ObjectOwner& owned : chosen) handles.push_back(owned.get());
  return GeneralizeTemplates(1, static_cast<NInt>(handles.size()), handles.data(), pHTemplate);
}

NResult Evaluate(const NleStreamParams& stream, FrameSteps& steps, NleExtractionStatus* pStatus,
                 HNLTemplate* pHTemplate) {
  const NInt count = stream.Templates.Count;
  std::vector<const NByte*> subrecords;
  NInt size = 0;
  N_CHECK(SmallSubrecords(stream, subrecords, &size));
  const SimilarityMatrix matrix = MeasureSimilarity(subrecords.data(), count, size);
  NInt motion = 0;
  N_CHECK(NleMeasureMotion(stream.Frames.Items, stream.Details.Items, count, &motion));
  // A score equal to the threshold passes.
  if (NleLivenessScore(matrix, motion) < stream.LivenessThreshold) {
    *pStatus = nleesLivenessCheckFailed;
    return N_OK;
  }
  std::vector<nfeatures::ObjectOwner> chosen;
  N_CHECK(
      ExtractChosen(stream, steps, ChooseTypicalFrames(matrix, stream.BestRecordCount), chosen));
  // Frames that gave a small template may still give none when extracted again.
  if (chosen.empty()) {
    *pStatus = nleesNoTemplateFromStream;
    return N_OK;
  }
  N_CHECK(VoteChosen(chosen, pHTemplate));
  *pStatus = nleesTemplateCreated;
  return N_OK;
}

}  // namespace

NResult EvaluateLiveness(const NleStreamParams& stream, FrameSteps& steps,
                         NleExtractionStatus* pStatus, NInt* pBaseFrameIndex,
                         HNLTemplate* pHTemplate) {
  *pBaseFrameIndex = -1;
  *pHTemplate = nullptr;
  *pStatus = nleesNone;
  const NInt count = stream.Templates.Count;
  // The same index must mean the same frame in all three lists, as frames chosen from the template
  // matrix are looked up in Frames and Details.
  if (!stream.UseLivenessCheck || stream.FrameIndex != stream.DurationInFrames ||
      stream.Frames.Count != count || stream.Details.Count != count) {
    return RefuseStream();
  }
  // The status stays nleesNone, so FeedFrame reports the worst status of the single frames.
  if (count == 0) return N_OK;
  // The vectors used below may throw; running out of memory becomes a result code here.
  try {
    N_CHECK(Evaluate(stream, steps, pStatus, pHTemplate));
  } catch (const std::bad_alloc&) {
    return nbase::Fail(N_E_OUT_OF_MEMORY);
  }
  // FrameIndex counts the frames fed, so a stream of 10 reports index 9.
  if (*pStatus == nleesTemplateCreated) *pBaseFrameIndex = stream.FrameIndex - 1;
  return N_OK;
}

}  // namespace nle
