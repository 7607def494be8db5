// The face template matcher (NlsMatcher) as the frame sees it.
#pragma once

#include "NlsMatcher.h"
#include "face/FaceMatcher.h"
#include "frame/PartForwarding.h"
#include "frame/TemplateMatcher.h"

namespace nmatch {

// Holds the template matcher's own parameter, apart from those of the record matchers beneath it.
struct FaceTemplateParameters {
  double matchingThreshold;
};

using FaceTemplateMatcher = TemplateMatcher<FaceTemplateParameters>;

struct FaceTemplateKind
    : TemplateKindBase<FaceTemplateKind, FaceTemplateMatcher, NlsmMatchDetails> {
  using Score = double;
  using RecordKind = FaceRecordKind;

  static HNType Type() { return NlsMatcherTypeOf(); }
  static constexpr TakenForms kTakes = {
      u"NlsMatcher", FormBit(StoredForm::kFaceTemplate) | FormBit(StoredForm::kFaceRecord),
      texts::kFaceTemplatesTaken};
  // Keeps the record matchers from cutting scores before the template threshold sees them. At
  // their default of 0.65 a pair scoring 0.63 would arrive as 0, although the template default of
  // 0.625 accepts it.
  static constexpr PinnedParameter kPin =
      PinnedAtZero(NLM_PARAMETER_MATCHING_THRESHOLD, N_VALUE_TYPE_DOUBLE);

  static NResult Construct(Matcher& matcher) {
    return ConstructTemplateMatcher<FaceTemplateKind>(matcher, NFalse);
  }
  static NResult Next(Matcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NlsmMatchDetails* pDetails, double* pScore);

  // Serves probe and gallery alike: Next calls it for the gallery template too.
  static NResult Unpack(const Matcher& matcher, const void* pProbe, NSizeType probeSize,
                        ProbeRecords* pRecords);
  // The count must match the number of probe records, because Next writes one item for each.
  static NResult NewDetails(const Matcher&, NInt count, NlsmMatchDetails** ppDetails) {
    return NewNlsmMatchDetails(count, ppDetails);
  }
  // The face record matcher keeps no details.
  static NoDetails** NestedDetails(NlsmMatchDetails&, NInt) { return nullptr; }
  // Face records carry no position that the matcher uses.
  static NResult ReadPosition(const void*, NSizeType, NInt* pPosition) {
    *pPosition = 0;
    return N_OK;
  }
  // Each probe record needs a matcher of its own, since a face record matcher holds one loaded
  // probe at a time.
  static NResult CreateRecordMatcher(const Matcher&, HNObject* pHMatcher) {
    return CreateMatcher<FaceRecordKind>(pHMatcher);
  }
  // Slightly lower than the record matcher's own default of 0.65.
  static void ApplyDefaults(Matcher& matcher) { matcher.parameters.matchingThreshold = 0.625; }
};

}  // namespace nmatch
