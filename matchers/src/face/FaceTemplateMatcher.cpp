#include "face/FaceTemplateMatcher.h"

#include <cstddef>

#include "NLTemplate.h"
#include "frame/MatcherType.h"

namespace nmatch {

namespace {

constexpr double kMinThreshold = 0.0;
constexpr double kMaxThreshold = 1.0;

constexpr NParameterDescriptor kParameters[] = {
    {.id = NLSM_PARAMETER_MATCHING_THRESHOLD,
     .valueType = N_VALUE_TYPE_DOUBLE,
     .name = u"MatchingThreshold",
     .place = offsetof(FaceTemplateMatcher, parameters) +
              offsetof(FaceTemplateParameters, matchingThreshold),
     .minValue = &kMinThreshold,
     .maxValue = &kMaxThreshold},
};
constexpr NParameterDescriptor kRoot = {.childCount = std::size(kParameters),
                                        .children = kParameters};
constexpr NParameterSet kParameterSet = TemplateParameterSet<FaceTemplateKind>(&kRoot);
constexpr NTypePart kParts[] = {{.id = N_TEMPLATE_MATCHER_PART_RECORD_MATCHER, .name = u"Nlm"}};
constexpr NType kType =
    MatcherType(u"NlsMatcher", sizeof(FaceTemplateMatcher),
                DisposeTemplateMatcher<FaceTemplateKind>, &kParameterSet, kParts);

}  // namespace

NResult FaceTemplateKind::Unpack(const Matcher&, const void* pProbe, NSizeType probeSize,
                                 ProbeRecords* pRecords) {
  return UnpackProbe(
      [&](NInt* pCount, const void** arRecords, NSizeType* arSizes) {
        return NLTemplateUnpack(pProbe, probeSize, nullptr, nullptr, nullptr, nullptr, pCount,
                                arRecords, arSizes);
      },
      pRecords);
}

NResult FaceTemplateKind::Next(Matcher&, const void*, NSizeType, NlsmMatchDetails*, double*) {
  return RefuseComparison();
}

}  // namespace nmatch

HNType NlsMatcherTypeOf(void) { return &nmatch::kType; }
