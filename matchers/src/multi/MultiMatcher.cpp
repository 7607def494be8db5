#include "multi/MultiMatcher.h"

#include <cstddef>

#include "NTemplate.h"
#include "face/FaceTemplateMatcher.h"
#include "finger/FingerTemplateMatcher.h"
#include "frame/MatcherType.h"
#include "frame/ValueNames.h"
#include "iris/IrisTemplateMatcher.h"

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
  NResult (*end)(HNObject hMatcher);
};

constexpr NInt kTemplateThresholdId = 100;

// isPalm is given to the finger template matchers only.
template <typename TemplateKind, auto slot, NBool... isPalm>
constexpr ModalityMatcher MakeModalityMatcher(NUInt thresholdType) {
  return {TemplateKind::Type, PinnedAtZero(kTemplateThresholdId, thresholdType),
          [](HNObject* pHMatcher) { return CreateMatcher<TemplateKind>(pHMatcher, isPalm...); },
          [](HNObject hMatcher, const void* pPart, NSizeType partSize, NMMatchDetails* pDetails) {
            return StartIdentification<TemplateKind>(
                hMatcher, pPart, partSize, pDetails != nullptr ? &(pDetails->*slot) : nullptr);
          },
          EndIdentification<TemplateKind>};
}

constexpr ModalityMatcher kModalityMatchers[kModalityCount] = {
    MakeModalityMatcher<FingerTemplateKind, &NMMatchDetails::Fingers, NFalse>(N_VALUE_TYPE_INT32),
    MakeModalityMatcher<FaceTemplateKind, &NMMatchDetails::Faces>(N_VALUE_TYPE_DOUBLE),
    MakeModalityMatcher<IrisTemplateKind, &NMMatchDetails::Irises>(N_VALUE_TYPE_INT32),
    MakeModalityMatcher<FingerTemplateKind, &NMMatchDetails::Palms, NTrue>(N_VALUE_TYPE_INT32),
};

// Parts 10 + k, 20 + k, 30 + k and 40 + k are part k of the modality's
// template matcher; the parameter layer admits only the listed parts.
PartTarget ModalityPart(HNObject hMatcher, NInt partId) {
  const NInt modality = partId / 10 - 1;
  const NInt innerPart = partId % 10;
  const ModalityMatcher& inner = kModalityMatchers[modality];
  return {inner.type(),
          hMatcher != nullptr ? FieldsOf<MultiKind>(hMatcher).templateMatchers[modality] : nullptr,
          innerPart, innerPart == 0 ? &inner.pin : nullptr};
}

constexpr double kMinFraction = 0.0;
constexpr double kMaxFraction = 1.0;
constexpr double kMinFacesK = 0.0;
constexpr NInt kMinThreshold = 0;

constexpr NParameterDescriptor kParameters[] = {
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
     .minValue = &kMinThreshold},
};
constexpr NParameterDescriptor kRoot = {.childCount = std::size(kParameters),
                                        .children = kParameters};

NResult Reset(HNObject hMatcher) {
  MultiMatcher& matcher = FieldsOf<MultiKind>(hMatcher);
  EndIfBusy<MultiKind>(matcher);
  matcher.fusionType = NM_FUSION_TYPE_FUSE_ALWAYS;
  matcher.facesMatchingThreshold = 0.6;
  matcher.facesB = 0.55;
  matcher.facesK = 400.0;
  matcher.matchingThreshold = 48;
  for (NInt k = 0; k < kModalityCount; ++k) {
    // The scratch instance that holds the type's defaults has none.
    if (matcher.templateMatchers[k] == nullptr) continue;
    N_CHECK(ResetPinned(matcher.templateMatchers[k], kModalityMatchers[k].pin));
  }
  return N_OK;
}

NResult CopyParameters(HNObject hDestination, HNObject hSource) {
  N_CHECK(CheckCopyTarget<MultiKind>(hDestination));
  const MultiMatcher& source = FieldsOf<MultiKind>(hSource);
  MultiMatcher& destination = FieldsOf<MultiKind>(hDestination);
  for (NInt k = 0; k < kModalityCount; ++k) {
    N_CHECK(NObjectCopyParameters(destination.templateMatchers[k], source.templateMatchers[k]));
  }
  return N_OK;
}

void Dispose(HNObject hMatcher) {
  for (HNObject templateMatcher : FieldsOf<MultiKind>(hMatcher).templateMatchers) {
    NObjectFree(templateMatcher);
  }
  NObjectFreeInstance(hMatcher);
}

using Forwarding = PartForwarding<ModalityPart>;
constexpr NParameterSet kParameterSet = {.root = &kRoot,
                                         .reset = Reset,
                                         .canModify = CanModify<MultiKind>,
                                         .getParameterA = Forwarding::GetA,
                                         .getParameterW = Forwarding::GetW,
                                         .setParameterA = Forwarding::SetA,
                                         .setParameterW = Forwarding::SetW,
                                         .copyParameters = CopyParameters};
constexpr NTypePart kParts[] = {
    {.id = NM_PART_FINGERS, .name = u"Fingers"},
    {.id = NM_PART_FINGERS_NFM, .name = u"Fingers+Nfm"},
    {.id = NM_PART_FACES, .name = u"Faces"},
    {.id = NM_PART_FACES_NLM, .name = u"Faces+Nlm"},
    {.id = NM_PART_IRISES, .name = u"Irises"},
    {.id = NM_PART_IRISES_NEM, .name = u"Irises+Nem"},
    {.id = NM_PART_PALMS, .name = u"Palms"},
    {.id = NM_PART_PALMS_NFM, .name = u"Palms+Nfm"},
};
constexpr NType kType =
    MatcherType(u"NMatcher", sizeof(MultiMatcher), Dispose, &kParameterSet, kParts);

// A part of the probe template: its stored form, or NULL when absent.
struct ProbePart {
  const void* data;
  NSizeType size;
};

}  // namespace

NResult MultiKind::Construct(MultiMatcher& matcher) {
  for (NInt k = 0; k < kModalityCount; ++k) {
    N_CHECK(kModalityMatchers[k].create(&matcher.templateMatchers[k]));
  }
  return N_OK;
}

// A failure ends the template matchers that started and frees the details.
NResult MultiKind::Start(MultiMatcher& matcher, const void* pProbe, NSizeType probeSize,
                         NMMatchDetails** ppDetails) {
  ProbePart parts[kModalityCount] = {};
  N_CHECK(NTemplateUnpack(pProbe, probeSize, nullptr, nullptr, nullptr, nullptr,
                          &parts[kFingers].data, &parts[kFingers].size, &parts[kFaces].data,
                          &parts[kFaces].size, &parts[kIrises].data, &parts[kIrises].size,
                          &parts[kPalms].data, &parts[kPalms].size));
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
      End(matcher);
      return nbase::PassUp(result);
    }
    matcher.present[k] = NTrue;
    ++matcher.modalityCount;
  }
  if (ppDetails != nullptr) *ppDetails = details.release();
  return N_OK;
}

NResult MultiKind::Next(MultiMatcher&, const void*, NSizeType, NMMatchDetails*, NInt*) {
  return RefuseComparison();
}

void MultiKind::End(MultiMatcher& matcher) {
  for (NInt k = 0; k < kModalityCount; ++k) {
    if (matcher.present[k])
      static_cast<void>(kModalityMatchers[k].end(matcher.templateMatchers[k]));
    matcher.present[k] = NFalse;
  }
  matcher.modalityCount = 0;
}

}  // namespace nmatch

HNType NMatcherTypeOf(void) { return &nmatch::kType; }
