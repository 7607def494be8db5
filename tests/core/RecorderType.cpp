/*
 * Defines the recorder and lens types whose parameters the tests read, set, reset and copy.
 * Descriptor tables nest from a root through groups and tell the engine where each value lies and
 * which limits it has. Hooks cover the rest: they write nonzero defaults, refuse changes while the
 * recorder is busy, convert Percent, and pass requests for the lens part on to the lens. Create
 * makes the recorder, attaches its lens and then resets both through the recorder. sessions and
 * lastCanModify are shared by the whole process.
 */
#include "core/RecorderType.h"

#include <cstddef>
#include <iterator>

#include "nbase/NCheck.h"
#include "NParameters.h"
#include "NStrings.h"

namespace recorder {

NInt sessions = 0;
CanModifyCall lastCanModify = {};

namespace {

// The descriptors hold the addresses of these limits, so each constant must outlive the tables and
// have the exact type of its parameter, such as std::int16_t for Balance.
constexpr NInt kMinLevel = 0, kMaxLevel = 100;
constexpr float kMinGain = 0.5F, kMaxGain = 4.0F;
constexpr double kMinThreshold = -1.0, kMaxThreshold = 1.0;
constexpr NInt kMinCutoff = 0;
constexpr NByte kMaxVolume = 200;
constexpr std::int16_t kMinBalance = -10, kMaxBalance = 10;
constexpr NInt kMinChannel = 0, kMaxChannel = 8;
constexpr NInt kMinPercent = 0, kMaxPercent = 100;
constexpr NInt kMinSessions = 0;
constexpr NInt kMinZoom = 1, kMaxZoom = 10;

// Value-to-name functions: index -1 gives the count; an index gives the
// value and copies the name the way NStrCopyW does.
template <typename Value, std::size_t count>
NResult NameValue(const Value (&values)[count], const NWChar* const (&names)[count], NInt index,
                  void* pValue, NWChar* nameBuffer) {
  // The count is returned in place of a result code: for ModeName, -1 gives 3, the indexes 0 to 2
  // give entries, and 3 is refused.
  if (index == -1) return static_cast<NResult>(count);
  if (index < 0 || index >= static_cast<NInt>(count)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"index is out of range", u"index");
  }
  // pValue may be NULL when the caller wants the name alone.
  if (pValue != nullptr) *static_cast<Value*>(pValue) = values[index];
  return NStrCopyW(names[index], nameBuffer);
}

NResult ModeName(NInt index, void* pValue, NWChar* nameBuffer) {
  // The arrays run in parallel: index 1 gives 10 and Normal. NameValue deduces one count from
  // both, so arrays of different lengths do not compile.
  static constexpr NUInt kValues[] = {0, 10, 20};
  static constexpr const NWChar* kNames[] = {u"Quiet", u"Normal", u"Loud"};
  return NameValue(kValues, kNames, index, pValue, nameBuffer);
}

// Flags name single bits; combinations are valid values too.
NResult FlagName(NInt index, void* pValue, NWChar* nameBuffer) {
  // Left and Right are separate bits, so 1 | 2 = 3 selects both without an entry of its own.
  static constexpr NInt kValues[] = {0, 1, 2};
  static constexpr const NWChar* kNames[] = {u"None", u"Left", u"Right"};
  return NameValue(kValues, kNames, index, pValue, nameBuffer);
}

// Percent is held in per mille.
NResult GetPercent(void* groupBase, void* pValue) {
  *static_cast<NInt*>(pValue) = static_cast<Recorder*>(groupBase)->permille / 10;
  return N_OK;
}

// A top-level parameter receives the recorder as its base, which makes the cast valid. 50 is
// stored as 500 and read back as 50; a field value of 505 would also read as 50, because the
// division drops the remainder.
NResult SetPercent(void* groupBase, const void* pValue) {
  static_cast<Recorder*>(groupBase)->permille = *static_cast<const NInt*>(pValue) * 10;
  return N_OK;
}

// These places count from RecorderFilter, so the offset of Cutoff in a recorder is the sum of the
// places of Input, Filter and Cutoff. Cutoff has a lower limit only.
constexpr NParameterDescriptor kFilterChildren[] = {
    {.id = kFilterEnabled, .valueType = N_VALUE_TYPE_BOOL, .name = u"Enabled",
     .place = offsetof(RecorderFilter, enabled)},
    {.id = kFilterCutoff, .valueType = N_VALUE_TYPE_INT32, .name = u"Cutoff",
     .place = offsetof(RecorderFilter, cutoff), .minValue = &kMinCutoff},
};

// An entry with children and no valueType, like Filter, is a group: it adds a place for its
// children but has no value itself.
constexpr NParameterDescriptor kInputChildren[] = {
    {.id = kLevel, .valueType = N_VALUE_TYPE_INT32, .name = u"Level",
     .place = offsetof(RecorderInput, level), .minValue = &kMinLevel, .maxValue = &kMaxLevel},
    {.id = kGain, .valueType = N_VALUE_TYPE_FLOAT, .name = u"Gain",
     .place = offsetof(RecorderInput, gain), .minValue = &kMinGain, .maxValue = &kMaxGain},
    {.id = kThreshold, .valueType = N_VALUE_TYPE_DOUBLE, .name = u"Threshold",
     .place = offsetof(RecorderInput, threshold), .minValue = &kMinThreshold,
     .maxValue = &kMaxThreshold},
    {.id = kMode, .valueType = N_VALUE_TYPE_UINT32, .name = u"Mode",
     .place = offsetof(RecorderInput, mode), .enumerateValues = ModeName},
    {.id = kFilter, .name = u"Filter", .place = offsetof(RecorderInput, filter),
     .childCount = static_cast<NInt>(std::size(kFilterChildren)),
     .children = kFilterChildren},
};

// arrayLength must match the member's array, 3 for channels and 2 for names. The limits of
// Channels are single NInt values that apply to the elements.
constexpr NParameterDescriptor kOutputChildren[] = {
    {.id = kVolume, .valueType = N_VALUE_TYPE_BYTE, .name = u"Volume",
     .place = offsetof(RecorderOutput, volume), .maxValue = &kMaxVolume},
    {.id = kBalance, .valueType = N_VALUE_TYPE_INT16, .name = u"Balance",
     .place = offsetof(RecorderOutput, balance), .minValue = &kMinBalance,
     .maxValue = &kMaxBalance},
    {.id = kChannels, .valueType = N_VALUE_TYPE_INT32 | N_VALUE_TYPE_ARRAY_FLAG,
     .name = u"Channels", .place = offsetof(RecorderOutput, channels), .arrayLength = 3,
     .minValue = &kMinChannel, .maxValue = &kMaxChannel},
    {.id = kNames, .valueType = N_VALUE_TYPE_STRING | N_VALUE_TYPE_ARRAY_FLAG, .name = u"Names",
     .place = offsetof(RecorderOutput, names), .arrayLength = 2},
    {.id = kFlags, .valueType = N_VALUE_TYPE_INT32, .name = u"Flags",
     .place = offsetof(RecorderOutput, flags), .enumerateValues = FlagName},
};

// Percent needs no place because its hooks reach permille, and Sessions needs none because
// staticValue points to its storage. The designated initializers must keep the order in which the
// descriptor declares its members.
constexpr NParameterDescriptor kTopLevel[] = {
    {.id = kLabel, .valueType = N_VALUE_TYPE_STRING, .name = u"Label",
     .place = offsetof(Recorder, label)},
    {.id = kInput, .name = u"Input", .place = offsetof(Recorder, input),
     .childCount = static_cast<NInt>(std::size(kInputChildren)), .children = kInputChildren},
    {.id = kOutput, .name = u"Output", .place = offsetof(Recorder, output),
     .childCount = static_cast<NInt>(std::size(kOutputChildren)), .children = kOutputChildren},
    {.id = kFrames, .valueType = N_VALUE_TYPE_INT32, .isReadOnly = NTrue, .name = u"Frames",
     .place = offsetof(Recorder, frames)},
    {.id = kPercent, .valueType = N_VALUE_TYPE_INT32, .name = u"Percent",
     .minValue = &kMinPercent, .maxValue = &kMaxPercent, .getter = GetPercent,
     .setter = SetPercent},
    {.id = kSessions, .valueType = N_VALUE_TYPE_INT32, .isStatic = NTrue, .name = u"Sessions",
     .staticValue = &sessions, .minValue = &kMinSessions},
};

constexpr NParameterDescriptor kRoot = {.childCount = static_cast<NInt>(std::size(kTopLevel)),
                                        .children = kTopLevel};

// Writes the defaults that are not zero; the engine zeroed the plain values
// (and freed the old label) before.
NResult RecorderReset(HNObject hObject) {
  // Without an instance there is nothing to fill in, and this counts as success.
  if (hObject == nullptr) return N_OK;
  Recorder& recorder = Fields(hObject);
  ++recorder.resetCount;
  // The old pointer is overwritten without being freed, so the engine must have released the label
  // before this hook runs. A failed clone returns here, before the numbers below are written.
  N_CHECK(NStrCloneW(u"untitled", &recorder.label));
  recorder.input = {.level = 50, .gain = 1.0F, .threshold = 0.25, .mode = 10,
                    .filter = {.enabled = NTrue, .cutoff = 0}};
  recorder.output.volume = 7;
  recorder.output.channels[0] = 1;
  recorder.output.channels[1] = 2;
  recorder.output.channels[2] = 3;
  recorder.permille = 500;
  // A scratch instance that holds the type's defaults has no lens.
  if (recorder.lens != nullptr) N_CHECK(NObjectReset(recorder.lens));
  return N_OK;
}

// The arguments are recorded before the decision, so lastCanModify shows refused calls too.
NResult RecorderCanModify(HNObject hObject, NInt partId, NInt parameterId) {
  lastCanModify = {partId, parameterId};
  return Fields(hObject).busy ? nbase::Fail(N_E_INVALID_OPERATION) : N_OK;
}

// Takes over what the engine does not copy: the value behind the hooks and
// the lens's parameters.
NResult RecorderCopy(HNObject hDestination, HNObject hSource) {
  Recorder& destination = Fields(hDestination);
  // Tested before the first write, so a refusal leaves permille and the lens untouched.
  if (destination.busy) return nbase::Fail(N_E_INVALID_OPERATION);
  destination.permille = Fields(hSource).permille;
  // The parameter values are copied and not the pointer, since each recorder owns and frees its
  // own lens.
  N_CHECK(NObjectCopyParameters(destination.lens, Fields(hSource).lens));
  return N_OK;
}

// Passing NULL through lets a query for the recorder type's defaults become a query for the lens
// type's defaults.
HNObject LensOf(HNObject hRecorder) {
  return hRecorder != nullptr ? Fields(hRecorder).lens : nullptr;
}

// The part id is replaced by 0, because Zoom is a parameter of the lens object itself. The
// incoming id can be ignored while the recorder has a single part.
NResult GetLensParameterA(HNObject hObject, NInt, NUInt parameterKey, void* pValue) {
  return NTypeGetParameterA(LensTypeOf(), LensOf(hObject), 0, parameterKey, pValue);
}

NResult GetLensParameterW(HNObject hObject, NInt, NUInt parameterKey, void* pValue) {
  return NTypeGetParameterW(LensTypeOf(), LensOf(hObject), 0, parameterKey, pValue);
}

// The value is checked against the lens type's own descriptors, where Zoom ranges from 1 to 10.
NResult SetLensParameterA(HNObject hObject, NInt, NUInt parameterKey, const void* pValue) {
  return NTypeSetParameterA(LensTypeOf(), LensOf(hObject), 0, parameterKey, pValue);
}

NResult SetLensParameterW(HNObject hObject, NInt, NUInt parameterKey, const void* pValue) {
  return NTypeSetParameterW(LensTypeOf(), LensOf(hObject), 0, parameterKey, pValue);
}

// The lens goes first, while its pointer can still be read from the recorder. The label and names
// are string parameters and are freed with the instance.
void RecorderDispose(HNObject hObject) {
  NObjectFreeInstance(Fields(hObject).lens);
  NObjectFreeInstance(hObject);
}

constexpr NParameterSet kRecorderParameters = {
    .root = &kRoot, .reset = RecorderReset, .canModify = RecorderCanModify,
    .getParameterA = GetLensParameterA, .getParameterW = GetLensParameterW,
    .setParameterA = SetLensParameterA, .setParameterW = SetLensParameterW,
    .copyParameters = RecorderCopy};
constexpr NTypePart kParts[] = {{.id = kLensPart, .name = u"Lens"}};
constexpr NType kRecorderType = {
    .name = u"Recorder", .parentTypeOf = NObjectTypeOf, .instanceSize = sizeof(Recorder),
    .dispose = RecorderDispose, .partCount = 1, .parts = kParts,
    .parameters = &kRecorderParameters};

constexpr NParameterDescriptor kLensChildren[] = {
    {.id = kZoom, .valueType = N_VALUE_TYPE_INT32, .name = u"Zoom", .place = offsetof(Lens, zoom),
     .minValue = &kMinZoom, .maxValue = &kMaxZoom},
};
// childCount is a literal here and has to grow with kLensChildren.
constexpr NParameterDescriptor kLensRoot = {.childCount = 1, .children = kLensChildren};

// The zeroed value would lie below kMinZoom, so the type needs this hook to give Zoom a default
// within its range.
NResult LensReset(HNObject hObject) {
  if (hObject != nullptr) reinterpret_cast<Lens*>(hObject)->zoom = 2;
  return N_OK;
}

constexpr NParameterSet kLensParameters = {.root = &kLensRoot, .reset = LensReset};
// A lens lives inside its recorder, which releases it; the type has no dispose.
constexpr NType kLensType = {.name = u"Lens", .parentTypeOf = NObjectTypeOf,
                             .instanceSize = sizeof(Lens), .parameters = &kLensParameters};

}  // namespace

HNType RecorderTypeOf() { return &kRecorderType; }
HNType LensTypeOf() { return &kLensType; }

// phRecorder is written on success only, so the caller's handle keeps its old value after a
// failure.
NResult Create(HNObject* phRecorder) {
  HNObject recorder = nullptr;
  N_CHECK(NObjectCreate(&kRecorderType, &recorder));
  NResult result = NObjectCreate(&kLensType, &Fields(recorder).lens);
  // The reset has to follow the creation of the lens, because RecorderReset skips a lens that is
  // not there yet.
  if (NSucceeded(result)) result = NObjectReset(recorder);
  if (NFailed(result)) {
    // The caller never sees the recorder on this path, so it is released here together with its
    // lens.
    RecorderDispose(recorder);
    return nbase::PassUp(result);
  }
  *phRecorder = recorder;
  return N_OK;
}

}  // namespace recorder
