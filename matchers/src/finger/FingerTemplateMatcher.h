// The finger and palm template matcher (NfsMatcher) as the frame sees it.
#pragma once

#include "NFRecord.h"
#include "NfsMatcher.h"
#include "finger/FingerMatcher.h"
#include "frame/PartForwarding.h"
#include "frame/TemplateMatcher.h"

namespace nmatch {

struct FingerTemplateWork {
  // Where each record comparison lands before the best one per probe record
  // is copied into the caller's details; room for a record's most pairs in
  // every subrecord. Held only while an identification with details runs.
  NfmMatchDetails* details;
};

using FingerTemplateMatcher = TemplateMatcher<CountedFusionParameters, FingerTemplateWork>;

struct FingerTemplateKind
    : TemplateKindBase<FingerTemplateKind, FingerTemplateMatcher, NfsmMatchDetails> {
  using Score = NInt;
  using RecordKind = FingerRecordKind;

  static HNType Type() { return NfsMatcherTypeOf(); }
  static constexpr TakenForms kTakes = {
      u"NfsMatcher",
      FormBit(StoredForm::kFingerTemplate) | FormBit(StoredForm::kPalmTemplate) |
          FormBit(StoredForm::kFingerRecord),
      texts::kFingerTemplatesTaken};
  static constexpr PinnedParameter kPin =
      PinnedAtZero(NFM_PARAMETER_MATCHING_THRESHOLD, N_VALUE_TYPE_INT32);

  static NResult Construct(Matcher& matcher, NBool isPalm) {
    return ConstructTemplateMatcher<FingerTemplateKind>(matcher, isPalm);
  }
  // The common start, and with details the work record.
  static NResult Start(Matcher& matcher, const void* pProbe, NSizeType probeSize,
                       NfsmMatchDetails** ppDetails);
  static NResult Next(Matcher& matcher, const void* pGallery, NSizeType gallerySize,
                      NfsmMatchDetails* pDetails, NInt* pScore);
  static void End(Matcher& matcher);

  static NResult Unpack(const Matcher& matcher, const void* pProbe, NSizeType probeSize,
                        ProbeRecords* pRecords);
  static NResult NewDetails(const Matcher& matcher, NInt count, NfsmMatchDetails** ppDetails) {
    return NewNfsmMatchDetails(matcher.isPalm, count, ppDetails);
  }
  static NfmMatchDetails** NestedDetails(NfsmMatchDetails& details, NInt i) {
    return &details.Items[i].Details;
  }
  static NResult ReadPosition(const void* pRecord, NSizeType recordSize, NInt* pPosition) {
    return NFRecordGetPositionMem(pRecord, recordSize, pPosition);
  }
  static NResult CreateRecordMatcher(const Matcher& matcher, HNObject* pHMatcher) {
    return CreateMatcher<FingerRecordKind>(pHMatcher, matcher.isPalm);
  }
  static void ApplyDefaults(Matcher& matcher) { matcher.parameters = {48, 255, 24}; }
};

}  // namespace nmatch
