/*
 * Scores a face template against another by comparing every probe record with every gallery record
 * and keeping the best pair. Each probe record has its own record matcher, which must already have
 * been started with that record when Next runs. Next unpacks the gallery, asks BestOverGallery for
 * each probe record's best partner, and applies the template threshold once, to the overall best.
 * Details, when requested, receive each probe record's result as well as the final score.
 */
#include "face/FaceTemplateMatcher.h"

#include <cstddef>

#include "NLTemplate.h"
#include "frame/MatcherType.h"
#include "frame/ScoreThreshold.h"

namespace nmatch {

namespace {

constexpr double kFaceTemplateMinThreshold = 0.0;
constexpr double kFaceTemplateMaxThreshold = 1.0;

// The threshold lies in a structure inside the matcher, so its place is the sum of two offsets.
constexpr NParameterDescriptor kFaceTemplateParameters[] = {
    {.id = NLSM_PARAMETER_MATCHING_THRESHOLD,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"MatchingThreshold",
     .place = offsetof(FaceTemplateMatcher, parameters) +
              offsetof(FaceTemplateParameters, matchingThreshold),
     .minValue = &kFaceTemplateMinThreshold,
     .maxValue = &kFaceTemplateMaxThreshold},
};
constexpr NParameterDescriptor kFaceTemplateRoot = {
    .childCount = std::size(kFaceTemplateParameters), .children = kFaceTemplateParameters};
constexpr NParameterSet kFaceTemplateParameterSet =
    TemplateParameterSet<FaceTemplateKind>(&kFaceTemplateRoot);
constexpr NTypePart kFaceTemplateParts[] = {
    {.id = N_TEMPLATE_MATCHER_PART_RECORD_MATCHER, .name = u"Nlm"}};
constexpr NType kFaceTemplateType = MatcherType(u"NlsMatcher", sizeof(FaceTemplateMatcher),
                                                DisposeTemplateMatcher<FaceTemplateKind>,
                                                &kFaceTemplateParameterSet, kFaceTemplateParts);

// Below this the template score counts as no match: no probe record is
// named in the details.
constexpr double kLeastMatchScore = 0x1p-52;

// The best score of a probe record's matcher over the gallery records and
// the first gallery record that reaches it (-1 for an empty gallery).
struct RecordBest {
  double score;
  NInt galleryIndex;
};

// Needs a record matcher with its probe loaded. The first failing comparison ends the search and
// leaves pBest unwritten.
NResult BestOverGallery(HNObject hRecordMatcher, const ProbeRecords& gallery, RecordBest* pBest) {
  RecordBest best = {0.0, -1};
  for (NInt j = 0; j < gallery.count; ++j) {
    double score = 0.0;
    N_CHECK(CompareNext<FaceRecordKind>(hRecordMatcher, gallery.records[j], gallery.sizes[j],
                                        nullptr, &score));
    // The index test lets the first record in even with a score of 0, and the strict comparison
    // keeps the earlier of two equals: scores 0, 0.7, 0.7 give index 1, and 0, 0 give index 0.
    if (best.galleryIndex < 0 || score > best.score) best = {score, j};
  }
  *pBest = best;
  return N_OK;
}

}  // namespace

NResult FaceTemplateKind::Unpack(const Matcher&, const void* pProbe, NSizeType probeSize,
                                 ProbeRecords* pRecords) {
  // The lambda holds the template's buffer, while UnpackProbe supplies the count and the two
  // arrays to fill.
  return UnpackProbe(
      [&](NInt* pCount, const void** arRecords, NSizeType* arSizes) {
        return NLTemplateUnpack(pProbe, probeSize, nullptr, nullptr, nullptr, nullptr, pCount,
                                arRecords, arSizes);
      },
      pRecords);
}

// The template score is the best record pair's: the largest of the probe
// records' best scores, the first probe record reaching it.
NResult FaceTemplateKind::Next(Matcher& matcher, const void* pGallery, NSizeType gallerySize,
                               NlsmMatchDetails* pDetails, double* pScore) {
  ProbeRecords gallery;
  // Unpacked before the details are reset, so a gallery that cannot be read leaves the caller's
  // details untouched.
  N_CHECK(Unpack(matcher, pGallery, gallerySize, &gallery));
  if (pDetails != nullptr) ResetDetails(*pDetails);
  double best = 0.0;
  NInt bestProbe = -1;
  for (NInt i = 0; i < matcher.probeRecordCount; ++i) {
    RecordBest record{};
    N_CHECK(BestOverGallery(matcher.probeRecords[i].matcher, gallery, &record));
    // Items needs room for one entry per probe record. The entries are written before the template
    // threshold applies, so they keep scores that it later rejects.
    if (pDetails != nullptr) pDetails->Items[i] = {record.score, record.galleryIndex};
    // The index test matters when all scores are 0: the first probe record is still taken.
    if (bestProbe < 0 || record.score > best) {
      best = record.score;
      bestProbe = i;
    }
  }
  const double score = Thresholded(best, matcher.parameters.matchingThreshold);
  if (pDetails != nullptr) {
    pDetails->Score = score;
    // With a best of 0.5 and a threshold of 0.625 the score becomes 0 and ProbeIndex -1, while the
    // item still shows 0.5. A best of 0 also gives -1 under a threshold of 0.
    pDetails->ProbeIndex = score < kLeastMatchScore ? -1 : bestProbe;
  }
  *pScore = score;
  return N_OK;
}

}  // namespace nmatch

HNType NlsMatcherTypeOf(void) { return &nmatch::kFaceTemplateType; }
