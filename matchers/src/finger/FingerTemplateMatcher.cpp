#include "finger/FingerTemplateMatcher.h"

#include "NFTemplate.h"
#include "frame/MatcherType.h"

namespace nmatch {

namespace {

constexpr auto kParameters =
    CountedFusionDescriptors(u"MinMatchedFingerCount", u"MinMatchedFingerCountThreshold");
constexpr NParameterDescriptor kRoot = {.childCount = kParameters.size(),
                                        .children = kParameters.data()};
constexpr NParameterSet kParameterSet = TemplateParameterSet<FingerTemplateKind>(&kRoot);
constexpr NTypePart kParts[] = {{.id = N_TEMPLATE_MATCHER_PART_RECORD_MATCHER, .name = u"Nfm"}};
constexpr NType kType =
    MatcherType(u"NfsMatcher", sizeof(FingerTemplateMatcher),
                DisposeTemplateMatcher<FingerTemplateKind>, &kParameterSet, kParts);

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

NResult FingerTemplateKind::Next(Matcher&, const void*, NSizeType, NfsmMatchDetails*, NInt*) {
  return RefuseComparison();
}

}  // namespace nmatch

HNType NfsMatcherTypeOf(void) { return &nmatch::kType; }
