// The iris record matcher (NEMatcher) as the frame sees it.
#pragma once

#include "NEMatcher.h"
#include "frame/ArgumentChecks.h"
#include "frame/Identification.h"
#include "frame/MatcherTexts.h"
#include "frame/StoredForms.h"
#include "iris/IrisComparison.h"

namespace nmatch {

struct IrisNormalisation {
  NBool use;
};

struct IrisMatcher {
  NObject header;
  IdentificationState identification;
  IrisNormalisation normalisation;
  NInt matchingThreshold;
  NBool matchWithIrivo20Records;
  NInt matchingSpeed;
  // MaximalRotation is kept as its half, the rotation half-range H (1 to 63).
  NByte rotationHalfRange;
  IrisSpeedPreset preset;
  // The work records the probe and the gallery are loaded into; the
  // gallery record points into the caller's buffer.
  HNObject probeRecord;
  HNObject galleryRecord;
  // The probe's rotated copies, made by IdentifyStart for the half range
  // then in force, in a block that only grows.
  NByte* rotatedCopies;
  NSizeType rotatedCopiesCapacity;
  IrisCodeCopies probeCopies;
  // The gallery's codes, held by columns.
  NByte galleryFullCode[kFullCodeSize];
  NByte gallerySmallCode[kSmallCodeSize];
};

struct IrisRecordKind {
  using Matcher = IrisMatcher;
  using Details = NemMatchDetails;
  using Score = NInt;

  static HNType Type() { return NEMatcherTypeOf(); }
  static constexpr TakenForms kTakes = {u"NEMatcher", FormBit(StoredForm::kIrisRecord),
                                        texts::kIrisRecordsTaken};
  static constexpr NullRule kCreateRule = kNamedMatcherOut;
  static constexpr NullRule kProbeRule = kNotChecked;
  static constexpr NullRule kGalleryRule = kNotChecked;
  static constexpr NullRule kScoreRule = kNamedScore;

  static NResult Construct(IrisMatcher& matcher);
  static NResult Start(IrisMatcher& matcher, const void* pProbe, NSizeType probeSize,
                       NemMatchDetails** ppDetails);
  static NResult Next(IrisMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NemMatchDetails* pDetails, NInt* pScore);
  static void End(IrisMatcher&) {}
};

}  // namespace nmatch
