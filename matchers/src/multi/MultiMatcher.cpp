/*
 * Compares multi-modal templates by running one template matcher each for fingers, faces, irises
 * and palms and fusing their scores. Start splits the probe, starts the matchers whose part is
 * there and fixes the fusion factor; Next splits a gallery template, adds up the scores of the
 * parts both sides have and applies the threshold; End stops what Start started. The table
 * kModalityMatchers carries the calls for each modality, and the same index selects its entry, its
 * matcher, its presence flag and its template part. Parameters addressed to a part are passed on
 * to the inner matcher.
 */
#include "multi/MultiMatcher.h"

#include <cstddef>

#include "NFTemplate.h"
#include "NTemplate.h"
#include "face/FaceTemplateMatcher.h"
#include "finger/FingerTemplateMatcher.h"
#include "frame/MatcherType.h"
#include "frame/ScoreFusion.h"
#include "frame/ScoreThreshold.h"
#include "frame/ValueNames.h"
#include "iris/IrisTemplateMatcher.h"
#include "multi/MultiFusion.h"

namespace nmatch {

namespace {

// How the multi-modal matcher drives the template matcher of one modality.
struct ModalityMatcher {
  HNType (*type)();
  // The template matcher's own MatchingThreshold (id 100).
  PinnedParameter pin;
  NResult (*create)(HNObject* pHMatcher);
  // Starts with the modality's part of the probe; with details, the
  // template matcher fills the modality's nested record.
  NResult (*start)(HNObject hMatcher, const void* pPart, NSizeType partSize,
                   NMMatchDetails* pDetails);
  // Compares with the modality's part of the gallery, filling the nested
  // record with details; the score widened to double (the integer scores
  // are exact in it).
  NResult (*compare)(HNObject hMatcher, const void* pPart, NSizeType partSize,
                     NMMatchDetails* pDetails, double* pScore);
  // MultiKind::End drops the result, so that one failure doesn't keep the other modalities from
  // being ended.
  NResult (*end)(HNObject hMatcher);
};

constexpr NInt kTemplateThresholdId = 100;

// isPalm is given to the finger template matchers only.
template <typename TemplateKind, auto slot, NBool... isPalm>
constexpr ModalityMatcher MakeModalityMatcher(NUInt thresholdType) {
  // The lambdas capture nothing, so they convert to the plain function pointers of
  // ModalityMatcher; the slot and the palm flag reach them as template arguments. For faces and
  // irises the isPalm pack is empty and CreateMatcher gets the handle alone.
  return {TemplateKind::Type, PinnedAtZero(kTemplateThresholdId, thresholdType),
          [](HNObject* pHMatcher) { return CreateMatcher<TemplateKind>(pHMatcher, isPalm...); },
          [](HNObject hMatcher, const void* pPart, NSizeType partSize, NMMatchDetails* pDetails) {
            // The address of the slot is passed, so the template matcher can store its new details
            // in the modality's field.
            return StartIdentification<TemplateKind>(
                hMatcher, pPart, partSize, pDetails != nullptr ? &(pDetails->*slot) : nullptr);
          },
          [](HNObject hMatcher, const void* pPart, NSizeType partSize, NMMatchDetails* pDetails,
             double* pScore) {
            // The score has the kind's own type, an integer or a double, and is widened only after
            // the comparison succeeded.
            typename TemplateKind::Score score{};
            N_CHECK(CompareNext<TemplateKind>(hMatcher, pPart, partSize,
                                              pDetails != nullptr ? pDetails->*slot : nullptr,
                                              &score));
            *pScore = static_cast<double>(score);
            return N_OK;
          },
          EndIdentification<TemplateKind>};
}

// The order must agree with kFingers, kFaces, kIrises and kPalms, which index this table, and with
// the tens digit of the part ids. Fingers and palms share one kind and differ in the flag; the
// face threshold is a double, the others are int32.
constexpr ModalityMatcher kModalityMatchers[kModalityCount] = {
    MakeModalityMatcher<FingerTemplateKind, &NMMatchDetails::Fingers, NFalse>(N_VALUE_TYPE_INT32),
    MakeModalityMatcher<FaceTemplateKind, &NMMatchDetails::Faces>(N_VALUE_TYPE_DOUBLE),
    MakeModalityMatcher<IrisTemplateKind, &NMMatchDetails::Irises>(N_VALUE_TYPE_INT32),
    MakeModalityMatcher<FingerTemplateKind, &NMMatchDetails::Palms, NTrue>(N_VALUE_TYPE_INT32),
};

// Parts 10 + k, 20 + k, 30 + k and 40 + k are part k of the modality's
// template matcher; the parameter layer admits only the listed parts.
PartTarget ModalityPart(HNObject hMatcher, NInt partId) {
  // Part 31 gives modality 2, the irises, and inner part 1; part 40 gives modality 3, the palms,
  // and inner part 0, the template matcher itself.
  const NInt modality = partId / 10 - 1;
  const NInt innerPart = partId % 10;
  const ModalityMatcher& inner = kModalityMatchers[modality];
  // Without a matcher only the type is known, and the target stays null. The pin goes with inner
  // part 0 alone, because the pinned threshold is the template matcher's, not that of its parts.
  return {inner.type(),
          hMatcher != nullptr ? FieldsOf<MultiKind>(hMatcher).templateMatchers[modality] : nullptr,
          innerPart, innerPart == 0 ? &inner.pin : nullptr};
}

constexpr double kMinFraction = 0.0;
constexpr double kMaxFraction = 1.0;
constexpr double kMinFacesK = 0.0;
constexpr NInt kMultiMatcherMinThreshold = 0;

// FacesMatchingThreshold counts only under SelectByFaceThenFuse; FacesB and FacesK set how a face
// score is scaled in either case. FacesK has no upper limit, as FaceShare caps its result.
constexpr NParameterDescriptor kMultiMatcherParameters[] = {
    {.id = NM_PARAMETER_FUSION_TYPE,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"FusionType",
     .place = offsetof(MultiMatcher, fusionType),
     .enumerateValues = FusionTypeNames},
    {.id = NM_PARAMETER_FACES_MATCHING_THRESHOLD,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"FacesMatchingThreshold",
     .place = offsetof(MultiMatcher, facesMatchingThreshold),
     .minValue = &kMinFraction,
     .maxValue = &kMaxFraction},
    {.id = NM_PARAMETER_FACES_B,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"FacesB",
     .place = offsetof(MultiMatcher, facesB),
     .minValue = &kMinFraction,
     .maxValue = &kMaxFraction},
    {.id = NM_PARAMETER_FACES_K,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"FacesK",
     .place = offsetof(MultiMatcher, facesK),
     .minValue = &kMinFacesK},
    {.id = NM_PARAMETER_MATCHING_THRESHOLD,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MatchingThreshold",
     .place = offsetof(MultiMatcher, matchingThreshold),
     .minValue = &kMultiMatcherMinThreshold},
};
constexpr NParameterDescriptor kMultiMatcherRoot = {
    .childCount = std::size(kMultiMatcherParameters), .children = kMultiMatcherParameters};

NResult ResetMultiMatcher(HNObject hMatcher) {
  MultiMatcher& matcher = FieldsOf<MultiKind>(hMatcher);
  // Any running identification ends before the values it depends on are changed.
  EndIfBusy<MultiKind>(matcher);
  matcher.fusionType = NM_FUSION_TYPE_FUSE_ALWAYS;
  matcher.facesMatchingThreshold = 0.6;
  // With b at 0.55 and k at 400, a face score of 0.6 adds 20 to the sum and 1.0 adds 180, while
  // 0.55 or less adds nothing.
  matcher.facesB = 0.55;
  matcher.facesK = 400.0;
  matcher.matchingThreshold = 48;
  for (NInt k = 0; k < kModalityCount; ++k) {
    // The scratch instance that holds the type's defaults has none.
    if (matcher.templateMatchers[k] == nullptr) continue;
    // The inner matchers are reset together with their pin, so their thresholds don't come back to
    // cut scores before the fusion.
    N_CHECK(ResetPinned(matcher.templateMatchers[k], kModalityMatchers[k].pin));
  }
  return N_OK;
}

// The matcher's own parameters are plain fields without setters, which the parameter layer copies;
// what remains is to pass the copy on to each of the four template matchers.
NResult CopyMultiMatcherParameters(HNObject hDestination, HNObject hSource) {
  N_CHECK(CheckCopyTarget<MultiKind>(hDestination));
  const MultiMatcher& source = FieldsOf<MultiKind>(hSource);
  MultiMatcher& destination = FieldsOf<MultiKind>(hDestination);
  for (NInt k = 0; k < kModalityCount; ++k) {
    N_CHECK(NObjectCopyParameters(destination.templateMatchers[k], source.templateMatchers[k]));
  }
  return N_OK;
}

void DisposeMultiMatcher(HNObject hMatcher) {
  // The handles are stored inside the instance, so they are released before it.
  for (HNObject templateMatcher : FieldsOf<MultiKind>(hMatcher).templateMatchers) {
    NObjectFree(templateMatcher);
  }
  NObjectFreeInstance(hMatcher);
}

using Forwarding = PartForwarding<ModalityPart>;
// Reading and writing go through Forwarding, which uses ModalityPart to find the inner matcher a
// part id stands for.
constexpr NParameterSet kMultiMatcherParameterSet = {.root = &kMultiMatcherRoot,
                                                     .reset = ResetMultiMatcher,
                                                     .canModify = CanModify<MultiKind>,
                                                     .getParameterA = Forwarding::GetA,
                                                     .getParameterW = Forwarding::GetW,
                                                     .setParameterA = Forwarding::SetA,
                                                     .setParameterW = Forwarding::SetW,
                                                     .copyParameters = CopyMultiMatcherParameters};
// Each modality has two parts, its template matcher and the record matcher within that.
// ModalityPart computes with these ids, so a new part must fit its scheme of tens and units.
constexpr NTypePart kMultiMatcherParts[] = {
    {.id = NM_PART_FINGERS, .name = u"Fingers"},
    {.id = NM_PART_FINGERS_NFM, .name = u"Fingers+Nfm"},
    {.id = NM_PART_FACES, .name = u"Faces"},
    {.id = NM_PART_FACES_NLM, .name = u"Faces+Nlm"},
    {.id = NM_PART_IRISES, .name = u"Irises"},
    {.id = NM_PART_IRISES_NEM, .name = u"Irises+Nem"},
    {.id = NM_PART_PALMS, .name = u"Palms"},
    {.id = NM_PART_PALMS_NFM, .name = u"Palms+Nfm"},
};
constexpr NType kMultiMatcherType =
    MatcherType(u"NMatcher", sizeof(MultiMatcher), DisposeMultiMatcher, &kMultiMatcherParameterSet,
                kMultiMatcherParts);

// A part of a multi-modal template: its stored form, or NULL when absent.
struct TemplatePart {
  // Null marks the part as absent; the size has a meaning only when this is set.
  const void* data;
  NSizeType size;
};

using TemplateParts = TemplatePart[kModalityCount];

// Start and Next both pass zeroed parts. The four null arguments are outputs that aren't needed
// here.
NResult UnpackParts(const void* pTemplate, NSizeType templateSize, TemplateParts& parts) {
  return NTemplateUnpack(pTemplate, templateSize, nullptr, nullptr, nullptr, nullptr,
                         &parts[kFingers].data, &parts[kFingers].size, &parts[kFaces].data,
                         &parts[kFaces].size, &parts[kIrises].data, &parts[kIrises].size,
                         &parts[kPalms].data, &parts[kPalms].size);
}

// The caller must have made sure that the gallery has this part and that Start started this
// modality.
NResult CompareModality(const MultiMatcher& matcher, NInt modality, const TemplateParts& gallery,
                        NMMatchDetails* pDetails, double* pScore) {
  return kModalityMatchers[modality].compare(matcher.templateMatchers[modality],
                                             gallery[modality].data, gallery[modality].size,
                                             pDetails, pScore);
}

}  // namespace

// All four are created whatever the later probes hold, so that the parameters of every part can be
// set before a start.
NResult MultiKind::Construct(MultiMatcher& matcher) {
  for (NInt k = 0; k < kModalityCount; ++k) {
    N_CHECK(kModalityMatchers[k].create(&matcher.templateMatchers[k]));
  }
  return N_OK;
}

// A failure ends the template matchers that started and frees the details.
NResult MultiKind::Start(MultiMatcher& matcher, const void* pProbe, NSizeType probeSize,
                         NMMatchDetails** ppDetails) {
  TemplateParts parts = {};
  N_CHECK(UnpackParts(pProbe, probeSize, parts));
  NInt fingerRecordCount = 0;
  if (parts[kFingers].data != nullptr) {
    // The count only serves to choose the fusion factor and stays 0 without fingers. It is read
    // before a matcher is started, so a failure here has nothing to end.
    N_CHECK(
        NFTemplateGetRecordCountMem(parts[kFingers].data, parts[kFingers].size, &fingerRecordCount));
  }
  // Owns the details until the end, so that each early return frees them.
  DetailsOwner<NMMatchDetails> details;
  if (ppDetails != nullptr) {
    NMMatchDetails* pDetails = nullptr;
    N_CHECK(NewNMMatchDetails(&pDetails));
    details.reset(pDetails);
  }
  for (NInt k = 0; k < kModalityCount; ++k) {
    if (parts[k].data == nullptr) continue;
    const NResult result = kModalityMatchers[k].start(matcher.templateMatchers[k], parts[k].data,
                                                      parts[k].size, details.get());
    if (NFailed(result)) {
      // Ends the modalities marked so far. The one that failed isn't marked yet, so its end isn't
      // called.
      End(matcher);
      return nbase::PassUp(result);
    }
    matcher.present[k] = NTrue;
    ++matcher.modalityCount;
  }
  // Faces with two finger records give 1370, and with irises as well 1800. The factor depends on
  // the probe alone, so it is worked out once for all gallery templates.
  matcher.fusionFactor = MultiFusionFactor(matcher.present[kFaces], matcher.present[kIrises],
                                           fingerRecordCount, matcher.modalityCount);
  // Handed over only when nothing can fail any more; until then the caller's pointer is left
  // alone.
  if (ppDetails != nullptr) *ppDetails = details.release();
  return N_OK;
}

// The face score enters first, mapped onto the integer scale; with
// SelectByFaceThenFuse a face score below FacesMatchingThreshold settles
// the comparison at 0. The other modalities add their template scores. A
// modality of the probe that the gallery lacks adds nothing but still
// counts in the mean.
NResult MultiKind::Next(MultiMatcher& matcher, const void* pGallery, NSizeType gallerySize,
                        NMMatchDetails* pDetails, NInt* pScore) {
  TemplateParts gallery = {};
  N_CHECK(UnpackParts(pGallery, gallerySize, gallery));
  if (pDetails != nullptr) ResetDetails(*pDetails);
  // Wider than the single scores, since the face share alone may reach the int32 maximum.
  NLong sum = 0;
  bool rejectedByFace = false;
  if (matcher.present[kFaces]) {
    double faceScore = 0.0;
    if (gallery[kFaces].data != nullptr) {
      N_CHECK(CompareModality(matcher, kFaces, gallery, pDetails, &faceScore));
    }
    // If the gallery has no face, the score is still 0.0 here, so under this fusion type any
    // threshold above 0 rejects it.
    rejectedByFace = matcher.fusionType == NM_FUSION_TYPE_SELECT_BY_FACE_THEN_FUSE &&
                     faceScore < matcher.facesMatchingThreshold;
    if (!rejectedByFace) sum = FaceShare(faceScore, matcher.facesB, matcher.facesK);
  }
  for (const NInt k : {kFingers, kIrises, kPalms}) {
    // After a rejection by face the other modalities aren't compared at all, and the sum stays 0.
    if (rejectedByFace || !matcher.present[k] || gallery[k].data == nullptr) continue;
    double score = 0.0;
    N_CHECK(CompareModality(matcher, k, gallery, pDetails, &score));
    // These three kinds give integer scores, so the cast back from double loses nothing.
    sum += static_cast<NLong>(score);
  }
  // A probe without modalities has nothing to add: its sum, and score, is 0.
  const NInt count = matcher.modalityCount;
  const NInt fused = count > 0 ? FusedScore(matcher.fusionFactor, sum, count) : 0;
  // The only matching threshold on the way to this score, as those of the template matchers are
  // pinned at zero.
  const NInt score = Thresholded(fused, matcher.matchingThreshold);
  if (pDetails != nullptr) pDetails->Score = score;
  *pScore = score;
  return N_OK;
}

// Also called by Start after a failure, when just some modalities are running; the flags tell
// which. Clearing each flag means that a second call ends nothing twice.
void MultiKind::End(MultiMatcher& matcher) {
  for (NInt k = 0; k < kModalityCount; ++k) {
    if (matcher.present[k])
      static_cast<void>(kModalityMatchers[k].end(matcher.templateMatchers[k]));
    matcher.present[k] = NFalse;
  }
  // Start counts upwards from the value it finds, so the count has to be back at 0 before the next
  // probe.
  matcher.modalityCount = 0;
  matcher.fusionFactor = 0;
}

}  // namespace nmatch

// Returns the address of the one constant type object, so each call gives the same handle.
HNType NMatcherTypeOf(void) { return &nmatch::kMultiMatcherType; }
