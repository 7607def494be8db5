// What the finger, iris and face template matchers share: a configuration
// record matcher reached as part 1 with its MatchingThreshold pinned at 0,
// and, while an identification runs, one record matcher per probe record
// that took over the configuration's parameters.
//
// A template kind derives from TemplateKindBase, which gives it what all
// template kinds share, and adds:
//
//   using Score = ...;
//   using RecordKind = ...;           // the kind of the record matchers
//   static HNType Type();
//   static NResult Construct(Matcher&, ...);
//   static NResult Next(...);
//   static constexpr PinnedParameter kPin;
//   // Splits the probe into its records, checking that it fits the matcher.
//   static NResult Unpack(const Matcher&, const void* probe, NSizeType size,
//                         ProbeRecords*);
//   static NResult NewDetails(const Matcher&, NInt count, Details**);
//   // Where record i's matcher leaves its details, or NULL.
//   static RecordKind::Details** NestedDetails(Details&, NInt i);
//   static NResult ReadPosition(const void* record, NSizeType size, NInt*);
//   static NResult CreateRecordMatcher(const Matcher&, HNObject*);
//   static void ApplyDefaults(Matcher&);
#pragma once

#include <array>
#include <cstddef>

#include "NMatchersDefs.h"
#include "frame/MatcherFrame.h"
#include "frame/PartForwarding.h"

namespace nmatch {

// A probe template split into its records, which point into the caller's
// buffer.
struct ProbeRecords {
  NInt count;
  const void* records[N_MATCHER_MAX_PROBE_RECORD_COUNT];
  NSizeType sizes[N_MATCHER_MAX_PROBE_RECORD_COUNT];
};

// unpack(pCount, arRecords, arSizes) is a records library unpacker bound to
// the probe: a first call learns the count, a second fills the arrays.
template <typename Unpack>
NResult UnpackProbe(Unpack unpack, ProbeRecords* pRecords) {
  NInt count = 0;
  N_CHECK(unpack(&count, nullptr, nullptr));
  if (count < 0 || count > N_MATCHER_MAX_PROBE_RECORD_COUNT) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, texts::kTooManyProbeRecords);
  }
  N_CHECK(unpack(&count, pRecords->records, pRecords->sizes));
  pRecords->count = count;
  return N_OK;
}

struct ProbeRecordMatcher {
  NInt position;
  HNObject matcher;
};

// The work state of a template kind that keeps none beyond what all share.
struct NoTemplateWork {};

template <typename Parameters, typename Work = NoTemplateWork>
struct TemplateMatcher {
  NObject header;
  IdentificationState identification;
  // Non-zero for a palm template matcher; 0 for the other modalities.
  NBool isPalm;
  Parameters parameters;
  // The record matcher that holds the configuration (part 1).
  HNObject configuration;
  NInt probeRecordCount;
  ProbeRecordMatcher probeRecords[N_MATCHER_MAX_PROBE_RECORD_COUNT];
  Work work;
};

// The parameters of the finger and iris template matchers; the names of
// the two counts differ by modality.
struct CountedFusionParameters {
  NInt matchingThreshold;
  NInt minMatchedCount;
  NInt minMatchedCountThreshold;
};

using CountedFusionMatcher = TemplateMatcher<CountedFusionParameters>;

inline constexpr NInt kMinScoreThreshold = 0;
inline constexpr NInt kMinMatchedCount = 1;
inline constexpr NInt kMaxMatchedCount = N_MATCHER_MAX_PROBE_RECORD_COUNT;

// The descriptors of CountedFusionParameters: MatchingThreshold (100), the
// count (201) and its threshold (202), under the modality's names.
constexpr std::array<NParameterDescriptor, 3> CountedFusionDescriptors(
    const NWChar* countName, const NWChar* countThresholdName) {
  constexpr auto kBase = offsetof(CountedFusionMatcher, parameters);
  return {{
      {.id = 100,
       .valueType = N_VALUE_TYPE_INT32,
       .name = u"MatchingThreshold",
       .place = kBase + offsetof(CountedFusionParameters, matchingThreshold),
       .minValue = &kMinScoreThreshold},
      {.id = 201,
       .valueType = N_VALUE_TYPE_INT32,
       .name = countName,
       .place = kBase + offsetof(CountedFusionParameters, minMatchedCount),
       .minValue = &kMinMatchedCount,
       .maxValue = &kMaxMatchedCount},
      {.id = 202,
       .valueType = N_VALUE_TYPE_INT32,
       .name = countThresholdName,
       .place = kBase + offsetof(CountedFusionParameters, minMatchedCountThreshold),
       .minValue = &kMinScoreThreshold},
  }};
}

template <typename Matcher>
void FreeProbeRecordMatchers(Matcher& matcher) {
  for (NInt i = 0; i < matcher.probeRecordCount; ++i) NObjectFree(matcher.probeRecords[i].matcher);
  matcher.probeRecordCount = 0;
}

template <typename TemplateKind>
NResult StartRecordMatchers(typename TemplateKind::Matcher& matcher, const ProbeRecords& records,
                            typename TemplateKind::Details* pDetails) {
  using RecordKind = typename TemplateKind::RecordKind;
  for (NInt i = 0; i < records.count; ++i) {
    ProbeRecordMatcher& slot = matcher.probeRecords[i];
    N_CHECK(TemplateKind::ReadPosition(records.records[i], records.sizes[i], &slot.position));
    N_CHECK(TemplateKind::CreateRecordMatcher(matcher, &slot.matcher));
    matcher.probeRecordCount = i + 1;
    N_CHECK(NObjectCopyParameters(slot.matcher, matcher.configuration));
    N_CHECK(StartIdentification<RecordKind>(
        slot.matcher, records.records[i], records.sizes[i],
        pDetails != nullptr ? TemplateKind::NestedDetails(*pDetails, i) : nullptr));
  }
  return N_OK;
}

// Start of every template matcher: a failure ends what it began (the record
// matchers made so far) and frees the details it made.
template <typename TemplateKind>
NResult StartTemplate(typename TemplateKind::Matcher& matcher, const void* pProbe,
                      NSizeType probeSize, typename TemplateKind::Details** ppDetails) {
  ProbeRecords records;
  N_CHECK(TemplateKind::Unpack(matcher, pProbe, probeSize, &records));
  DetailsOwner<typename TemplateKind::Details> details;
  if (ppDetails != nullptr) {
    typename TemplateKind::Details* pDetails = nullptr;
    N_CHECK(TemplateKind::NewDetails(matcher, records.count, &pDetails));
    details.reset(pDetails);
  }
  const NResult result = StartRecordMatchers<TemplateKind>(matcher, records, details.get());
  if (NFailed(result)) {
    FreeProbeRecordMatchers(matcher);
    return nbase::PassUp(result);
  }
  if (ppDetails != nullptr) *ppDetails = details.release();
  return N_OK;
}

// What the template kinds share: every NULL pointer refused with a text
// that names it, the start above, and an end that frees the record
// matchers.
template <typename TemplateKind, typename TemplateMatcherType, typename DetailsType>
struct TemplateKindBase {
  using Matcher = TemplateMatcherType;
  using Details = DetailsType;

  static constexpr NullRule kCreateRule = kNamedMatcherOut;
  static constexpr NullRule kProbeRule = kNamedProbe;
  static constexpr NullRule kGalleryRule = kNamedGallery;
  static constexpr NullRule kScoreRule = kNamedScore;

  static NResult Start(Matcher& matcher, const void* pProbe, NSizeType probeSize,
                       Details** ppDetails) {
    return StartTemplate<TemplateKind>(matcher, pProbe, probeSize, ppDetails);
  }
  static void End(Matcher& matcher) { FreeProbeRecordMatchers(matcher); }
};

// The part resolver of every template matcher: part 1 is the configuration.
template <typename TemplateKind>
PartTarget ConfigurationPart(HNObject hMatcher, NInt) {
  return {TemplateKind::RecordKind::Type(),
          hMatcher != nullptr ? FieldsOf<TemplateKind>(hMatcher).configuration : nullptr, 0,
          &TemplateKind::kPin};
}

template <typename TemplateKind>
NResult ResetTemplateMatcher(HNObject hMatcher) {
  typename TemplateKind::Matcher& matcher = FieldsOf<TemplateKind>(hMatcher);
  EndIfBusy<TemplateKind>(matcher);
  TemplateKind::ApplyDefaults(matcher);
  // The scratch instance that holds a type's defaults has no configuration.
  if (matcher.configuration != nullptr) {
    N_CHECK(ResetPinned(matcher.configuration, TemplateKind::kPin));
  }
  return N_OK;
}

// The parameter layer has copied the plain values; the configurations
// follow. A finger template matcher refuses one of the other kind first.
template <typename TemplateKind>
NResult CopyTemplateMatcher(HNObject hDestination, HNObject hSource) {
  typename TemplateKind::Matcher& destination = FieldsOf<TemplateKind>(hDestination);
  const typename TemplateKind::Matcher& source = FieldsOf<TemplateKind>(hSource);
  if (destination.isPalm != source.isPalm) return nbase::Fail(N_E_ARGUMENT);
  N_CHECK(CheckCopyTarget<TemplateKind>(hDestination));
  N_CHECK(NObjectCopyParameters(destination.configuration, source.configuration));
  return N_OK;
}

template <typename TemplateKind>
NResult ConstructTemplateMatcher(typename TemplateKind::Matcher& matcher, NBool isPalm) {
  matcher.isPalm = isPalm != 0 ? NTrue : NFalse;
  N_CHECK(TemplateKind::CreateRecordMatcher(matcher, &matcher.configuration));
  return N_OK;
}

template <typename TemplateKind>
void DisposeTemplateMatcher(HNObject hMatcher) {
  typename TemplateKind::Matcher& matcher = FieldsOf<TemplateKind>(hMatcher);
  EndIfBusy<TemplateKind>(matcher);
  NObjectFree(matcher.configuration);
  NObjectFreeInstance(hMatcher);
}

// The parameter set of a template matcher over its descriptor root.
template <typename TemplateKind>
constexpr NParameterSet TemplateParameterSet(const NParameterDescriptor* root) {
  using Forwarding = PartForwarding<ConfigurationPart<TemplateKind>>;
  return {.root = root,
          .reset = ResetTemplateMatcher<TemplateKind>,
          .canModify = CanModify<TemplateKind>,
          .getParameterA = Forwarding::GetA,
          .getParameterW = Forwarding::GetW,
          .setParameterA = Forwarding::SetA,
          .setParameterW = Forwarding::SetW,
          .copyParameters = CopyTemplateMatcher<TemplateKind>};
}

}  // namespace nmatch
