// The iris record matcher (NEMatcher) as the frame sees it.
#pragma once

#include "NEMatcher.h"
#include "frame/ArgumentChecks.h"
#include "frame/Identification.h"

namespace nmatch {

// What MatchingSpeed sets for the comparison: the path mode of the coarse
// stage and the bars for the fine stage and its refinement.
struct IrisSpeedPreset {
  NBool pathMode;
  NInt coarseBar;
  NInt refineBar;
};

struct IrisNormalization {
  NBool use;
};

struct IrisMatcher {
  NObject header;
  IdentificationState identification;
  IrisNormalization normalization;
  NInt matchingThreshold;
  NBool matchWithIrivo20Records;
  NInt matchingSpeed;
  // MaximalRotation is kept as its half, the rotation half-range H (1 to 63).
  NByte rotationHalfRange;
  IrisSpeedPreset preset;
  // The work record the probe is loaded into.
  HNObject probeRecord;
};

struct IrisRecordKind {
  using Matcher = IrisMatcher;
  using Details = NemMatchDetails;
  using Score = NInt;

  static HNType Type() { return NEMatcherTypeOf(); }
  static constexpr NullRule kCreateRule = kDefaultText;
  static constexpr NullRule kProbeRule = kNotChecked;
  static constexpr NullRule kGalleryRule = kNotChecked;
  static constexpr NullRule kScoreRule = Named(u"pScore is NULL", u"pScore");

  static NResult Construct(IrisMatcher& matcher);
  static NResult Start(IrisMatcher& matcher, const void* pProbe, NSizeType probeSize,
                       NemMatchDetails** ppDetails);
  static NResult Next(IrisMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NemMatchDetails* pDetails, NInt* pScore);
  static void End(IrisMatcher&) {}
};

}  // namespace nmatch
