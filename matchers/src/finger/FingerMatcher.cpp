#include "finger/FingerMatcher.h"

#include "finger/engine/FingerEngine.h"
#include "finger/parameters/ParameterTable.h"
#include "frame/MatcherFrame.h"
#include "frame/MatcherType.h"

namespace nmatch {

namespace {

// Room made at creation: a finger record's most minutiae; a palm record
// usually has fewer than 2048, and room grows for one that has more.
constexpr NInt kFingerMinutiaCapacity = NFR_MAX_FINGER_MINUTIA_COUNT;
constexpr NInt kPalmMinutiaCapacity = 2048;

// Details with room, in the block of every subrecord that may be compared,
// for the pairs of the probe subrecord's minutiae: the primary subrecord
// with UseSubRecord, the others by their bits in UsedSubRecords.
NResult NewDetailsForProbe(const FingerMatcher& matcher, NfmMatchDetails** ppDetails) {
  const finger::EngineParameters& params = matcher.parameters.params;
  DetailsOwner<NfmMatchDetails> details;
  NfmMatchDetails* pDetails = nullptr;
  N_CHECK(NewNfmMatchDetails(matcher.isPalm, &pDetails));
  details.reset(pDetails);
  for (NInt k = 0; k < NFM_SUBRECORD_COUNT; ++k) {
    const bool compared = k == NFM_SUBRECORD_PRIMARY ? params.useSubRecord != 0
                                                     : (params.usedSubRecords >> (k - 1)) & 1;
    if (compared) N_CHECK(ReservePairs(pDetails->SubRecords[k], matcher.engine.probe[k].count));
  }
  *ppDetails = details.release();
  return N_OK;
}

void DisposeFingerMatcher(HNObject hMatcher) {
  finger::FreeEngineState(FieldsOf<FingerRecordKind>(hMatcher).engine);
  NObjectFreeInstance(hMatcher);
}

constexpr NType kFingerMatcherType = MatcherType(
    u"NFMatcher", sizeof(FingerMatcher), DisposeFingerMatcher, &finger::kFingerMatcherParameters);

}  // namespace

NResult FingerRecordKind::Construct(FingerMatcher& matcher, NBool isPalm) {
  matcher.isPalm = isPalm != 0 ? NTrue : NFalse;
  N_CHECK(finger::CreateEngineState(matcher.engine, matcher.isPalm,
                                    isPalm ? kPalmMinutiaCapacity : kFingerMinutiaCapacity));
  return N_OK;
}

NResult FingerRecordKind::Start(FingerMatcher& matcher, const void* pProbe, NSizeType probeSize,
                                NfmMatchDetails** ppDetails) {
  N_CHECK(
      finger::PrepareProbe(matcher.engine, matcher.parameters, matcher.isPalm, pProbe, probeSize));
  if (ppDetails != nullptr) N_CHECK(NewDetailsForProbe(matcher, ppDetails));
  return N_OK;
}

NResult FingerRecordKind::Next(FingerMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                               NfmMatchDetails* pDetails, NInt* pScore) {
  NfmMatchDetails& details = pDetails != nullptr ? *pDetails : matcher.engine.scoreOnly;
  return finger::CompareGallery(matcher.engine, matcher.parameters, matcher.isPalm, pGallery,
                                gallerySize, details, pDetails != nullptr, pScore);
}

}  // namespace nmatch

HNType NFMatcherTypeOf(void) { return &nmatch::kFingerMatcherType; }
