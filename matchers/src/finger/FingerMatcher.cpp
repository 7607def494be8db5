#include "finger/FingerMatcher.h"

#include <cstddef>

#include "NRecordLayouts.h"
#include "frame/MatcherFrame.h"
#include "frame/MatcherType.h"

namespace nmatch {

namespace {

// Work records are loaded again and again, with width, height and
// resolutions that the stored records replace.
constexpr NUInt kWorkRecordFlags = N_FLAG_RELOADABLE;
constexpr NUInt kProbeLoadFlags = NFR_SKIP_SINGULAR_POINTS | NFR_SKIP_BLOCKED_ORIENTS;
// Impression types of palm records begin here.
constexpr NInt kFirstPalmImpressionType = 10;

// The record's subrecords in the order of NfmMatchDetails.SubRecords.
constexpr NFSubRecord NFRecord::*kSubRecords[NFM_SUBRECORD_COUNT] = {
    &NFRecord::SubRecord,      &NFRecord::InvertedSubRecord,
    &NFRecord::AuxSubRecord,   &NFRecord::AuxInvertedSubRecord,
    &NFRecord::LightSubRecord, &NFRecord::LightInvertedSubRecord};

// Details with room, in every subrecord block, for the pairs of the probe
// subrecord's minutiae.
NResult NewDetailsForProbe(const FingerMatcher& matcher, const NFRecord& probe,
                           NfmMatchDetails** ppDetails) {
  DetailsOwner<NfmMatchDetails> details;
  NfmMatchDetails* pDetails = nullptr;
  N_CHECK(NewNfmMatchDetails(matcher.isPalm, &pDetails));
  details.reset(pDetails);
  for (NInt k = 0; k < NFM_SUBRECORD_COUNT; ++k) {
    N_CHECK(ReservePairs(pDetails->SubRecords[k], (probe.*kSubRecords[k]).Minutiae.Count));
  }
  *ppDetails = details.release();
  return N_OK;
}

constexpr NInt kMinThreshold = 0;

constexpr NParameterDescriptor kParameters[] = {
    {.id = NFM_PARAMETER_MATCHING_THRESHOLD,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MatchingThreshold",
     .place = offsetof(FingerMatcher, matchingThreshold),
     .minValue = &kMinThreshold},
};
constexpr NParameterDescriptor kRoot = {.childCount = std::size(kParameters),
                                        .children = kParameters};

NResult Reset(HNObject hMatcher) {
  FingerMatcher& matcher = FieldsOf<FingerRecordKind>(hMatcher);
  EndIfBusy<FingerRecordKind>(matcher);
  matcher.matchingThreshold = 48;
  return N_OK;
}

NResult CopyParameters(HNObject hDestination, HNObject hSource) {
  if (FieldsOf<FingerRecordKind>(hDestination).isPalm !=
      FieldsOf<FingerRecordKind>(hSource).isPalm) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  N_CHECK(CheckCopyTarget<FingerRecordKind>(hDestination));
  return N_OK;
}

constexpr NParameterSet kParameterSet =
    RecordParameterSet<FingerRecordKind>(&kRoot, Reset, CopyParameters);
constexpr NType kType = MatcherType(u"NFMatcher", sizeof(FingerMatcher),
                                    DisposeRecordMatcher<FingerRecordKind>, &kParameterSet);

}  // namespace

NResult FingerRecordKind::Construct(FingerMatcher& matcher, NBool isPalm) {
  matcher.isPalm = isPalm != 0 ? NTrue : NFalse;
  N_CHECK(NFRecordCreateEx(matcher.isPalm, 1, 1, 1, 1, kWorkRecordFlags, &matcher.probeRecord));
  return N_OK;
}

NResult FingerRecordKind::Start(FingerMatcher& matcher, const void* pProbe, NSizeType probeSize,
                                NfmMatchDetails** ppDetails) {
  N_CHECK(NFRecordLoadFromMemory(matcher.probeRecord, pProbe, probeSize, kProbeLoadFlags, nullptr));
  const auto& probe = *reinterpret_cast<const NFRecord*>(matcher.probeRecord);
  if ((probe.ImpressionType >= kFirstPalmImpressionType) != (matcher.isPalm != 0)) {
    return nbase::Fail(N_E_ARGUMENT, texts::kFingerRecordOfOtherKind);
  }
  if (ppDetails != nullptr) N_CHECK(NewDetailsForProbe(matcher, probe, ppDetails));
  return N_OK;
}

NResult FingerRecordKind::Next(FingerMatcher&, const void*, NSizeType, NfmMatchDetails*, NInt*) {
  return RefuseComparison();
}

}  // namespace nmatch

HNType NFMatcherTypeOf(void) { return &nmatch::kType; }
