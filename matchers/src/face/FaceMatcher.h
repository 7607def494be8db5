// The face record matcher (NLMatcher) as the frame sees it.
#pragma once

#include "NLMatcher.h"
#include "frame/ArgumentChecks.h"
#include "frame/Identification.h"

namespace nmatch {

// The anchors of the normalised score and the scale between them,
// 1 / (ScoreHigh - ScoreLow), which the two setters keep finite.
struct FaceNormalization {
  NBool use;
  double scoreLow;
  double scoreHigh;
  double scale;
};

// What MatchingSpeed sets: comparisons of records with more than count
// subrecords in all stop as soon as the best equal-bit count is below bits.
struct FaceGate {
  NInt count;
  NInt bits;
};

struct FaceMatcher {
  NObject header;
  IdentificationState identification;
  NInt limitProbeSubrecordCountTo;
  NInt limitGallerySubrecordCountTo;
  FaceNormalization normalization;
  double matchingThreshold;
  NInt matchingSpeed;
  FaceGate gate;
  // The work record the probe is loaded into.
  HNObject probeRecord;
};

inline constexpr NullRule kFaceTemplateRule = Named(u"pTemplate is NULL", u"pTemplate");

struct FaceRecordKind {
  using Matcher = FaceMatcher;
  using Details = NoDetails;
  using Score = double;

  static HNType Type() { return NLMatcherTypeOf(); }
  static constexpr NullRule kCreateRule = Named(u"pHMatcher is NULL", u"pHMatcher");
  static constexpr NullRule kProbeRule = kFaceTemplateRule;
  static constexpr NullRule kGalleryRule = kFaceTemplateRule;
  static constexpr NullRule kScoreRule = Named(u"pScore is NULL", u"pScore");

  static NResult Construct(FaceMatcher& matcher);
  static NResult Start(FaceMatcher& matcher, const void* pProbe, NSizeType probeSize,
                       NoDetails** ppDetails);
  static NResult Next(FaceMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NoDetails* pDetails, double* pScore);
  static void End(FaceMatcher&) {}
};

}  // namespace nmatch
