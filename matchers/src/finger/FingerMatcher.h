// The finger and palm record matcher (NFMatcher) as the frame sees it: its
// parameters and the engine state that its identifications reuse.
#pragma once

#include "NFMatcher.h"
#include "finger/engine/EngineState.h"
#include "finger/parameters/FingerParameters.h"
#include "frame/ArgumentChecks.h"
#include "frame/Identification.h"
#include "frame/MatcherTexts.h"
#include "frame/StoredForms.h"

namespace nmatch {

struct FingerMatcher {
  NObject header;
  IdentificationState identification;
  // Fixed at creation.
  NBool isPalm;
  finger::FingerParameters parameters;
  finger::EngineState engine;
};

struct FingerRecordKind {
  using Matcher = FingerMatcher;
  using Details = NfmMatchDetails;
  using Score = NInt;

  static HNType Type() { return NFMatcherTypeOf(); }
  static constexpr TakenForms kTakes = {u"NFMatcher", FormBit(StoredForm::kFingerRecord),
                                        texts::kFingerRecordsTaken};
  static constexpr NullRule kCreateRule = kNamedMatcherOut;
  static constexpr NullRule kProbeRule = kNotChecked;
  static constexpr NullRule kGalleryRule = kNotChecked;
  static constexpr NullRule kScoreRule = kNamedScore;

  static NResult Construct(FingerMatcher& matcher, NBool isPalm);
  static NResult Start(FingerMatcher& matcher, const void* pProbe, NSizeType probeSize,
                       NfmMatchDetails** ppDetails);
  static NResult Next(FingerMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NfmMatchDetails* pDetails, NInt* pScore);
  // The prepared probe stays until the next start.
  static void End(FingerMatcher&) {}
};

}  // namespace nmatch
