#include "iris/IrisMatcher.h"

#include <algorithm>
#include <cstddef>

#include "NERecord.h"
#include "frame/MatcherFrame.h"
#include "frame/MatcherType.h"
#include "frame/ValueNames.h"

namespace nmatch {

namespace {

constexpr NUInt kProbeRecordFlags = N_FLAG_RELOADABLE;

constexpr IrisSpeedPreset kLowSpeed = {NTrue, 1024, 65536};
constexpr IrisSpeedPreset kMediumSpeed = {NFalse, 1024, 131072};
constexpr IrisSpeedPreset kHighSpeed = {NFalse, 1536, 2147483647};

IrisMatcher& AsIrisMatcher(void* matcher) { return *static_cast<IrisMatcher*>(matcher); }

// Other speeds keep the preset in force.
void ApplySpeed(IrisMatcher& matcher, NInt speed) {
  matcher.matchingSpeed = speed;
  if (speed == N_MATCHING_SPEED_LOW) matcher.preset = kLowSpeed;
  if (speed == N_MATCHING_SPEED_MEDIUM) matcher.preset = kMediumSpeed;
  if (speed == N_MATCHING_SPEED_HIGH) matcher.preset = kHighSpeed;
}

NResult SetMatchingSpeed(void* matcher, const void* pValue) {
  ApplySpeed(AsIrisMatcher(matcher), *static_cast<const NInt*>(pValue));
  return N_OK;
}

// The rotation is compared in steps of two; values below 2 become 2 and
// 128 becomes 127 before halving. The descriptor refuses values above 128.
void ApplyMaximalRotation(IrisMatcher& matcher, NByte rotation) {
  matcher.rotationHalfRange = static_cast<NByte>(std::clamp<NByte>(rotation, 2, 127) / 2);
}

NResult SetMaximalRotation(void* matcher, const void* pValue) {
  ApplyMaximalRotation(AsIrisMatcher(matcher), *static_cast<const NByte*>(pValue));
  return N_OK;
}

NResult GetMaximalRotation(void* matcher, void* pValue) {
  *static_cast<NByte*>(pValue) = static_cast<NByte>(2 * AsIrisMatcher(matcher).rotationHalfRange);
  return N_OK;
}

constexpr NInt kMinThreshold = 0;
constexpr NByte kMaxRotation = 128;

constexpr NParameterDescriptor kNormalization[] = {
    {.id = NEM_PARAMETER_NORMALIZATION_USE,
     .valueType = N_VALUE_TYPE_BOOL,
     .name = u"Use",
     .place = offsetof(IrisNormalization, use)},
};
constexpr NParameterDescriptor kParameters[] = {
    {.id = NEM_PARAMETER_NORMALIZATION,
     .name = u"Normalization",
     .place = offsetof(IrisMatcher, normalization),
     .childCount = std::size(kNormalization),
     .children = kNormalization},
    {.id = NEM_PARAMETER_MATCHING_THRESHOLD,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MatchingThreshold",
     .place = offsetof(IrisMatcher, matchingThreshold),
     .minValue = &kMinThreshold},
    {.id = NEM_PARAMETER_MATCH_WITH_IRIVO20_RECORDS,
     .valueType = N_VALUE_TYPE_BOOL,
     .name = u"MatchWithIrivo20Records",
     .place = offsetof(IrisMatcher, matchWithIrivo20Records)},
    {.id = NEM_PARAMETER_MATCHING_SPEED,
     .valueType = N_VALUE_TYPE_INT32,
     .name = u"MatchingSpeed",
     .place = offsetof(IrisMatcher, matchingSpeed),
     .setter = SetMatchingSpeed,
     .enumerateValues = MatchingSpeedNames},
    {.id = NEM_PARAMETER_MAXIMAL_ROTATION,
     .valueType = N_VALUE_TYPE_BYTE,
     .name = u"MaximalRotation",
     .maxValue = &kMaxRotation,
     .getter = GetMaximalRotation,
     .setter = SetMaximalRotation},
};
constexpr NParameterDescriptor kRoot = {.childCount = std::size(kParameters),
                                        .children = kParameters};

NResult Reset(HNObject hMatcher) {
  IrisMatcher& matcher = FieldsOf<IrisRecordKind>(hMatcher);
  EndIfBusy<IrisRecordKind>(matcher);
  matcher.normalization.use = NTrue;
  matcher.matchingThreshold = 48;
  ApplySpeed(matcher, N_MATCHING_SPEED_LOW);
  ApplyMaximalRotation(matcher, 10);
  return N_OK;
}

// The parameter layer has copied the plain values; the values behind the
// setters are taken over as they are, with what they derived.
NResult CopyParameters(HNObject hDestination, HNObject hSource) {
  N_CHECK(CheckCopyTarget<IrisRecordKind>(hDestination));
  IrisMatcher& destination = FieldsOf<IrisRecordKind>(hDestination);
  const IrisMatcher& source = FieldsOf<IrisRecordKind>(hSource);
  destination.matchingSpeed = source.matchingSpeed;
  destination.preset = source.preset;
  destination.rotationHalfRange = source.rotationHalfRange;
  return N_OK;
}

constexpr NParameterSet kParameterSet =
    RecordParameterSet<IrisRecordKind>(&kRoot, Reset, CopyParameters);
constexpr NType kType = MatcherType(u"NEMatcher", sizeof(IrisMatcher),
                                    DisposeRecordMatcher<IrisRecordKind>, &kParameterSet);

}  // namespace

NResult IrisRecordKind::Construct(IrisMatcher& matcher) {
  N_CHECK(NERecordCreate(1, 1, kProbeRecordFlags, &matcher.probeRecord));
  return N_OK;
}

NResult IrisRecordKind::Start(IrisMatcher& matcher, const void* pProbe, NSizeType probeSize,
                              NemMatchDetails** ppDetails) {
  N_CHECK(NERecordLoadFromMemory(matcher.probeRecord, pProbe, probeSize, 0, nullptr));
  if (ppDetails != nullptr) N_CHECK(NewNemMatchDetails(ppDetails));
  return N_OK;
}

NResult IrisRecordKind::Next(IrisMatcher&, const void*, NSizeType, NemMatchDetails*, NInt*) {
  return RefuseComparison();
}

}  // namespace nmatch

HNType NEMatcherTypeOf(void) { return &nmatch::kType; }
