// The face record matcher (NLMatcher) as the frame sees it.
#pragma once

#include "NLMatcher.h"
#include "face/FaceScoring.h"
#include "frame/ArgumentChecks.h"
#include "frame/Identification.h"
#include "frame/MatcherTexts.h"
#include "frame/StoredForms.h"

namespace nmatch {

struct FaceMatcher {
  NObject header;
  IdentificationState identification;
  NInt limitProbeSubrecordCountTo;
  NInt limitGallerySubrecordCountTo;
  FaceNormalisation normalisation;
  double matchingThreshold;
  NInt matchingSpeed;
  FaceGate gate;
  // The work records the probe and the gallery are loaded into; the
  // gallery record points into the caller's buffer.
  HNObject probeRecord;
  HNObject galleryRecord;
};

inline constexpr NullRule kFaceTemplateRule = Named(u"pTemplate is NULL", u"pTemplate");

struct FaceRecordKind {
  using Matcher = FaceMatcher;
  using Details = NoDetails;
  using Score = double;

  static HNType Type() { return NLMatcherTypeOf(); }
  static constexpr TakenForms kTakes = {u"NLMatcher", FormBit(StoredForm::kFaceRecord),
                                        texts::kFaceRecordsTaken};
  static constexpr NullRule kCreateRule = kNamedMatcherOut;
  static constexpr NullRule kProbeRule = kFaceTemplateRule;
  static constexpr NullRule kGalleryRule = kFaceTemplateRule;
  static constexpr NullRule kScoreRule = kNamedScore;

  static NResult Construct(FaceMatcher& matcher);
  static NResult Start(FaceMatcher& matcher, const void* pProbe, NSizeType probeSize,
                       NoDetails** ppDetails);
  static NResult Next(FaceMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NoDetails* pDetails, double* pScore);
  static void End(FaceMatcher&) {}
};

}  // namespace nmatch
