#include "iris/IrisTemplateMatcher.h"

#include "NETemplate.h"
#include "frame/MatcherType.h"

namespace nmatch {

namespace {

constexpr auto kParameters =
    CountedFusionDescriptors(u"MinMatchedIrisCount", u"MinMatchedIrisCountThreshold");
constexpr NParameterDescriptor kRoot = {.childCount = kParameters.size(),
                                        .children = kParameters.data()};
constexpr NParameterSet kParameterSet = TemplateParameterSet<IrisTemplateKind>(&kRoot);
constexpr NTypePart kParts[] = {{.id = N_TEMPLATE_MATCHER_PART_RECORD_MATCHER, .name = u"Nem"}};
constexpr NType kType =
    MatcherType(u"NesMatcher", sizeof(IrisTemplateMatcher),
                DisposeTemplateMatcher<IrisTemplateKind>, &kParameterSet, kParts);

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

NResult IrisTemplateKind::Next(Matcher&, const void*, NSizeType, NesmMatchDetails*, NInt*) {
  return RefuseComparison();
}

}  // namespace nmatch

HNType NesMatcherTypeOf(void) { return &nmatch::kType; }
