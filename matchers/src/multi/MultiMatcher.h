// The multi-modal matcher (NMatcher) as the frame sees it.
#pragma once

#include "NMatcher.h"
#include "frame/ArgumentChecks.h"
#include "frame/Identification.h"
#include "frame/MatcherTexts.h"
#include "frame/StoredForms.h"

namespace nmatch {

// The modalities in the order of their parts (10, 20, 30, 40) and of the
// nested records of NMMatchDetails.
enum Modality : NInt { kFingers, kFaces, kIrises, kPalms, kModalityCount };

struct MultiMatcher {
  NObject header;
  IdentificationState identification;
  NInt fusionType;
  double facesMatchingThreshold;
  double facesB;
  double facesK;
  NInt matchingThreshold;
  // One template matcher per modality, each with its MatchingThreshold
  // pinned at 0.
  HNObject templateMatchers[kModalityCount];
  // The modalities of the probe being identified, and their number.
  NBool present[kModalityCount];
  NInt modalityCount;
  // The weight of the sum of the modalities' scores for this probe.
  NInt fusionFactor;
};

struct MultiKind {
  using Matcher = MultiMatcher;
  using Details = NMMatchDetails;
  using Score = NInt;

  static HNType Type() { return NMatcherTypeOf(); }
  // Every stored form: each becomes one modality's part.
  static constexpr TakenForms kTakes = {u"NMatcher", 0xFFFF, nullptr};
  static constexpr NullRule kCreateRule = kNamedMatcherOut;
  static constexpr NullRule kProbeRule = kNotChecked;
  static constexpr NullRule kGalleryRule = kNamedGallery;
  static constexpr NullRule kScoreRule = kNamedScore;

  static NResult Construct(MultiMatcher& matcher);
  static NResult Start(MultiMatcher& matcher, const void* pProbe, NSizeType probeSize,
                       NMMatchDetails** ppDetails);
  static NResult Next(MultiMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NMMatchDetails* pDetails, NInt* pScore);
  // Ends the template matchers of the probe's modalities.
  static void End(MultiMatcher& matcher);
};

}  // namespace nmatch
