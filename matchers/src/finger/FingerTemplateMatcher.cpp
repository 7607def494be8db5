#include "finger/FingerTemplateMatcher.h"

#include <cstddef>

#include "NFTemplate.h"
#include "finger/PositionCompatibility.h"
#include "frame/MatcherType.h"
#include "frame/ScoreFusion.h"
#include "frame/ScoreThreshold.h"

namespace nmatch {

namespace {

constexpr auto kFingerTemplateParameters =
    CountedFusionDescriptors(u"MinMatchedFingerCount", u"MinMatchedFingerCountThreshold");
constexpr NParameterDescriptor kFingerTemplateRoot = {
    .childCount = kFingerTemplateParameters.size(), .children = kFingerTemplateParameters.data()};
constexpr NParameterSet kFingerTemplateParameterSet =
    TemplateParameterSet<FingerTemplateKind>(&kFingerTemplateRoot);
constexpr NTypePart kFingerTemplateParts[] = {
    {.id = N_TEMPLATE_MATCHER_PART_RECORD_MATCHER, .name = u"Nfm"}};
constexpr NType kFingerTemplateType = MatcherType(
    u"NfsMatcher", sizeof(FingerTemplateMatcher), DisposeTemplateMatcher<FingerTemplateKind>,
    &kFingerTemplateParameterSet, kFingerTemplateParts);

// The descriptors address the fields through the layout without work state.
static_assert(offsetof(FingerTemplateMatcher, parameters) ==
              offsetof(CountedFusionMatcher, parameters));

// The weight of the total of n probe records' best scores: more matching
// fingers make a genuine match likelier than their mean score says.
constexpr NInt FusionFactor(NInt recordCount) {
  if (recordCount <= 1) return 1000;
  if (recordCount == 2) return 1330;
  if (recordCount <= 4) return 1620;
  if (recordCount <= 8) return 1950;
  return 2070;
}

NResult NewWorkDetails(NBool isPalm, NfmMatchDetails** ppDetails) {
  const NInt capacity = isPalm ? NFR_MAX_PALM_MINUTIA_COUNT : NFR_MAX_FINGER_MINUTIA_COUNT;
  DetailsOwner<NfmMatchDetails> details;
  NfmMatchDetails* pDetails = nullptr;
  N_CHECK(NewNfmMatchDetails(isPalm, &pDetails));
  details.reset(pDetails);
  for (NfmSubRecordMatch& block : pDetails->SubRecords) N_CHECK(ReservePairs(block, capacity));
  *ppDetails = details.release();
  return N_OK;
}

// The gallery's records with their positions.
struct GalleryRecords {
  ProbeRecords records;
  NInt positions[N_MATCHER_MAX_PROBE_RECORD_COUNT];
};

// The best score of probe record i over the gallery records of compatible
// positions (0 when none scores above 0), noted in item i of the details;
// *pCompared tells whether any gallery record was compatible.
NResult BestOverGallery(FingerTemplateMatcher& matcher, NInt i, const GalleryRecords& gallery,
                        NfsmMatchDetails* pDetails, NInt* pBest, bool* pCompared) {
  const ProbeRecordMatcher& probe = matcher.probeRecords[i];
  const auto compatible = matcher.isPalm ? PalmPositionsCompatible : FingerPositionsCompatible;
  FingerMatcher& recordMatcher = FieldsOf<FingerRecordKind>(probe.matcher);
  NfmMatchDetails* const work = pDetails != nullptr ? matcher.work.details : nullptr;
  NInt best = 0;
  bool compared = false;
  for (NInt j = 0; j < gallery.records.count; ++j) {
    if (!compatible(probe.position, gallery.positions[j])) continue;
    compared = true;
    NInt score = 0;
    N_CHECK(FingerRecordKind::Next(recordMatcher, gallery.records.records[j],
                                   gallery.records.sizes[j], work, &score));
    if (score <= best) continue;
    best = score;
    if (pDetails != nullptr) {
      NfsmRecordMatch& item = pDetails->Items[i];
      item.Score = score;
      item.GalleryIndex = j;
      if (item.Details != nullptr) CopyDetails(*work, *item.Details);
    }
  }
  *pBest = best;
  *pCompared = compared;
  return N_OK;
}

}  // namespace

NResult FingerTemplateKind::Unpack(const Matcher& matcher, const void* pProbe, NSizeType probeSize,
                                   ProbeRecords* pRecords) {
  NBool isPalm = NFalse;
  N_CHECK(UnpackProbe(
      [&](NInt* pCount, const void** arRecords, NSizeType* arSizes) {
        return NFTemplateUnpack(pProbe, probeSize, &isPalm, nullptr, nullptr, nullptr, nullptr,
                                pCount, arRecords, arSizes);
      },
      pRecords));
  if ((isPalm != 0) != (matcher.isPalm != 0)) {
    return nbase::Fail(N_E_ARGUMENT, texts::kFingerTemplateOfOtherKind);
  }
  return N_OK;
}

NResult FingerTemplateKind::Start(Matcher& matcher, const void* pProbe, NSizeType probeSize,
                                  NfsmMatchDetails** ppDetails) {
  if (ppDetails != nullptr) N_CHECK(NewWorkDetails(matcher.isPalm, &matcher.work.details));
  const NResult result = StartTemplate<FingerTemplateKind>(matcher, pProbe, probeSize, ppDetails);
  if (NFailed(result)) {
    End(matcher);
    return nbase::PassUp(result);
  }
  return N_OK;
}

// The probe records' best scores over the compatible gallery records are
// totalled and fused over all probe records; a probe record that no gallery
// record was compatible with adds nothing but still counts. Once
// MinMatchedFingerCount probe records have been compared, a fused score of
// those below MinMatchedFingerCountThreshold ends the comparison at 0.
NResult FingerTemplateKind::Next(Matcher& matcher, const void* pGallery, NSizeType gallerySize,
                                 NfsmMatchDetails* pDetails, NInt* pScore) {
  GalleryRecords gallery;
  N_CHECK(Unpack(matcher, pGallery, gallerySize, &gallery.records));
  for (NInt j = 0; j < gallery.records.count; ++j) {
    N_CHECK(ReadPosition(gallery.records.records[j], gallery.records.sizes[j],
                         &gallery.positions[j]));
  }
  if (pDetails != nullptr) ResetDetails(*pDetails);
  const CountedFusionParameters& parameters = matcher.parameters;
  NLong total = 0;
  NInt compared = 0;
  for (NInt i = 0; i < matcher.probeRecordCount; ++i) {
    NInt best = 0;
    bool anyCompatible = false;
    N_CHECK(BestOverGallery(matcher, i, gallery, pDetails, &best, &anyCompatible));
    if (!anyCompatible) continue;
    total += best;
    ++compared;
    if (compared == parameters.minMatchedCount &&
        FusedScore(FusionFactor(compared), total, compared) < parameters.minMatchedCountThreshold) {
      total = 0;
      break;
    }
  }
  const NInt count = matcher.probeRecordCount;
  const NInt fused = count == 0 ? 0 : FusedScore(FusionFactor(count), total, count);
  const NInt score = Thresholded(fused, parameters.matchingThreshold);
  if (pDetails != nullptr) pDetails->Score = score;
  *pScore = score;
  return N_OK;
}

void FingerTemplateKind::End(Matcher& matcher) {
  FreeProbeRecordMatchers(matcher);
  FreeDetails(matcher.work.details);
  matcher.work.details = nullptr;
}

}  // namespace nmatch

HNType NfsMatcherTypeOf(void) { return &nmatch::kFingerTemplateType; }
