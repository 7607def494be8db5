// The iris template matcher (NesMatcher) as the frame sees it.
#pragma once

#include "NERecord.h"
#include "NesMatcher.h"
#include "frame/PartForwarding.h"
#include "frame/TemplateMatcher.h"
#include "iris/IrisMatcher.h"

namespace nmatch {

using IrisTemplateMatcher = TemplateMatcher<CountedFusionParameters>;

// The iris side of the frame's template matcher: it names the record matcher to run for each probe
// record and supplies the steps that differ between modalities.
struct IrisTemplateKind
    : TemplateKindBase<IrisTemplateKind, IrisTemplateMatcher, NesmMatchDetails> {
  using Score = NInt;
  using RecordKind = IrisRecordKind;

  static HNType Type() { return NesMatcherTypeOf(); }
  static constexpr TakenForms kTakes = {
      u"NesMatcher", FormBit(StoredForm::kIrisTemplate) | FormBit(StoredForm::kIrisRecord),
      texts::kIrisTemplatesTaken};
  // The record matcher's threshold is held at zero so that low record scores still reach the
  // fusion; Next applies the template matcher's own threshold once, to the fused score.
  static constexpr PinnedParameter kPin =
      PinnedAtZero(NEM_PARAMETER_MATCHING_THRESHOLD, N_VALUE_TYPE_INT32);

  static NResult Construct(Matcher& matcher) {
    return ConstructTemplateMatcher<IrisTemplateKind>(matcher, NFalse);
  }
  static NResult Next(Matcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NesmMatchDetails* pDetails, NInt* pScore);

  // Serves both sides: Next also calls it to split the gallery into records.
  static NResult Unpack(const Matcher& matcher, const void* pProbe, NSizeType probeSize,
                        ProbeRecords* pRecords);
  static NResult NewDetails(const Matcher&, NInt count, NesmMatchDetails** ppDetails) {
    return NewNesmMatchDetails(count, ppDetails);
  }
  // Gives the address of the pointer, not the pointer, so that starting probe record i can store
  // its new details there.
  static NemMatchDetails** NestedDetails(NesmMatchDetails& details, NInt i) {
    return &details.Items[i].Details;
  }
  static NResult ReadPosition(const void* pRecord, NSizeType recordSize, NInt* pPosition) {
    return NERecordGetPositionMem(pRecord, recordSize, pPosition);
  }
  static NResult CreateRecordMatcher(const Matcher&, HNObject* pHMatcher) {
    return CreateMatcher<IrisRecordKind>(pHMatcher);
  }
  static void ApplyDefaults(Matcher& matcher) { matcher.parameters = {48, 255, 24}; }
};

}  // namespace nmatch
