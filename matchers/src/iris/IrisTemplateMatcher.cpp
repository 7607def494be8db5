#include "iris/IrisTemplateMatcher.h"

#include "NETemplate.h"
#include "frame/MatcherType.h"
#include "frame/ScoreFusion.h"
#include "frame/ScoreThreshold.h"

namespace nmatch {

namespace {

constexpr auto kIrisTemplateParameters =
    CountedFusionDescriptors(u"MinMatchedIrisCount", u"MinMatchedIrisCountThreshold");
constexpr NParameterDescriptor kIrisTemplateRoot = {.childCount = kIrisTemplateParameters.size(),
                                                    .children = kIrisTemplateParameters.data()};
constexpr NParameterSet kIrisTemplateParameterSet =
    TemplateParameterSet<IrisTemplateKind>(&kIrisTemplateRoot);
constexpr NTypePart kIrisTemplateParts[] = {
    {.id = N_TEMPLATE_MATCHER_PART_RECORD_MATCHER, .name = u"Nem"}};
constexpr NType kIrisTemplateType = MatcherType(u"NesMatcher", sizeof(IrisTemplateMatcher),
                                                DisposeTemplateMatcher<IrisTemplateKind>,
                                                &kIrisTemplateParameterSet, kIrisTemplateParts);

// One iris is weighed as it is; from the second on, the total counts for
// more than the mean.
constexpr NInt FusionFactor(NInt recordCount) { return recordCount == 1 ? 1000 : 1550; }

// Records of two known, different eyes are not compared.
bool SameEyeOrUnknown(NInt probePosition, NInt galleryPosition) {
  return probePosition == 0 || galleryPosition == 0 || probePosition == galleryPosition;
}

// The best score of probe record i over the gallery records of its eye
// (0 when none scores above 0), noted in item i of the details.
NResult BestOverGallery(IrisTemplateMatcher& matcher, NInt i, const ProbeRecords& gallery,
                        NesmMatchDetails* pDetails, NInt* pBest) {
  const ProbeRecordMatcher& probe = matcher.probeRecords[i];
  NInt best = 0;
  for (NInt j = 0; j < gallery.count; ++j) {
    NInt position = 0;
    N_CHECK(NERecordGetPositionMem(gallery.records[j], gallery.sizes[j], &position));
    if (!SameEyeOrUnknown(probe.position, position)) continue;
    NInt score = 0;
    N_CHECK(CompareNext<IrisRecordKind>(probe.matcher, gallery.records[j], gallery.sizes[j],
                                        nullptr, &score));
    if (score <= best) continue;
    best = score;
    if (pDetails != nullptr) {
      NesmRecordMatch& item = pDetails->Items[i];
      item.Score = score;
      item.GalleryIndex = j;
      if (item.Details != nullptr) item.Details->Score = score;
    }
  }
  *pBest = best;
  return N_OK;
}

}  // namespace

// A bare stored iris record counts as a template of one record.
NResult IrisTemplateKind::Unpack(const Matcher&, const void* pProbe, NSizeType probeSize,
                                 ProbeRecords* pRecords) {
  return UnpackProbe(
      [&](NInt* pCount, const void** arRecords, NSizeType* arSizes) {
        return NETemplateUnpack(pProbe, probeSize, nullptr, nullptr, nullptr, nullptr, pCount,
                                arRecords, arSizes);
      },
      pRecords);
}

// The probe records' best scores are totalled and fused. Once
// MinMatchedIrisCount records have been compared, a fused score of those
// so far below MinMatchedIrisCountThreshold ends the comparison at 0.
NResult IrisTemplateKind::Next(Matcher& matcher, const void* pGallery, NSizeType gallerySize,
                               NesmMatchDetails* pDetails, NInt* pScore) {
  ProbeRecords gallery;
  N_CHECK(Unpack(matcher, pGallery, gallerySize, &gallery));
  if (pDetails != nullptr) ResetDetails(*pDetails);
  const CountedFusionParameters& parameters = matcher.parameters;
  const NInt count = matcher.probeRecordCount;
  NLong total = 0;
  for (NInt i = 0; i < count; ++i) {
    NInt best = 0;
    N_CHECK(BestOverGallery(matcher, i, gallery, pDetails, &best));
    total += best;
    const NInt compared = i + 1;
    if (compared >= parameters.minMatchedCount &&
        FusedScore(FusionFactor(compared), total, compared) < parameters.minMatchedCountThreshold) {
      total = 0;
      break;
    }
  }
  const NInt fused = count == 0 ? 0 : FusedScore(FusionFactor(count), total, count);
  const NInt score = Thresholded(fused, parameters.matchingThreshold);
  if (pDetails != nullptr) pDetails->Score = score;
  *pScore = score;
  return N_OK;
}

}  // namespace nmatch

HNType NesMatcherTypeOf(void) { return &nmatch::kIrisTemplateType; }
