// Parameter access: reading and setting the typed parameters of objects by
// id, resetting them to their defaults and copying them between objects.
//
// Reading and setting a parameter
// ===============================
// Extractors, matchers and cameras keep their settings as parameters, each
// with an id that the object's header defines. The comment at the id says
// the type of its value, the range a new value must keep to and the
// default, as NFMatcher.h does for the fingerprint matcher's threshold:
//
//   #define NFM_PARAMETER_MATCHING_THRESHOLD 200  // NInt 0.., default 48
//
// A value passes through a pointer to a variable of exactly that type:
//
//   NInt threshold = 60;
//   NResult result = NObjectSetParameterW(hMatcher, NFM_PARAMETER_MATCHING_THRESHOLD, &threshold);
//   NInt current = 0;
//   result = NObjectGetParameterW(hMatcher, NFM_PARAMETER_MATCHING_THRESHOLD, &current);
//
// while the face template matcher's threshold is a double (NlsMatcher.h):
//
//   double faceThreshold = 0.5;  // double 0..1, default 0.625
//   result = NObjectSetParameterW(hFaceMatcher, NLSM_PARAMETER_MATCHING_THRESHOLD, &faceThreshold);
//
// The pointer carries no type: the library reads and writes as many bytes
// as the parameter's type has. A variable of another type is taken byte by
// byte without complaint: a double 0.5 passed for the NInt threshold above
// is read as the NInt 0, which lets every pair match, and an NInt passed to
// read a double parameter receives 8 bytes into its 4.
//
// The types are NBool (0 or 1), NByte, NShort, NInt, NUInt, float and
// double. A range "lo..hi" includes both bounds, "lo.." has no upper bound,
// and no range admits any value of the type; "palm" is followed by what
// differs for a palm extractor or matcher. A value outside the range is
// refused with N_E_ARGUMENT_OUT_OF_RANGE (-12) and the parameter keeps its
// value; some parameters refuse more, as their comments say. An id the
// object does not have fails with N_E_PARAMETER (-100), and a matcher in
// the middle of an identification refuses every change with
// N_E_INVALID_OPERATION (-7). Ids marked "group" name a group of parameters
// and hold no value.
//
// Template matchers reach the parameters of their record matcher as part
// N_TEMPLATE_MATCHER_PART_RECORD_MATCHER (NMatchersDefs.h), through
// NObjectSetParameterWithPartW and NTypeGetParameterW with that part id.
// NObjectReset returns every parameter to its default, and
// NTypeGetParameterW with a NULL object reads a default without one:
//
//   NInt defaultThreshold = 0;
//   NTypeGetParameterW(NFMatcherTypeOf(), NULL, 0, NFM_PARAMETER_MATCHING_THRESHOLD,
//                      &defaultThreshold);  // 48
//
// How a library declares parameters
// =================================
// A type lists its parameters in a tree of NParameterDescriptor (NObject.h)
// under the root of its NParameterSet: groups (value type 0) place a block
// of the instance, leaves place one value, or arrayLength values, inside the
// block of their group. The engine finds a parameter by id (the first match
// in depth-first order; groups are never matched), checks a new value against
// the descriptor and stores it, or leaves both to the descriptor's getter and
// setter.
//
// Defaults live in the type's reset function. The descriptor has no default
// field; instead, a parameter's default is the value it holds in a
// zero-filled instance after the type's reset ran. So a reset writes only the
// defaults that are not zero, and:
//  - NObjectReset returns every plain value (below) to zero, freeing plain
//    strings, then calls the type's reset: afterwards every parameter holds
//    its default.
//  - A NULL handle in NTypeGetParameterA/W reads a default: the engine makes
//    a scratch instance with NObjectCreate, resets it, reads the value and
//    releases the instance through the type's dispose (NObjectFreeInstance
//    when the type has none). A type's reset and dispose therefore have to
//    work on an instance that only NObjectCreate and reset have filled (for
//    example, inner objects are still NULL).
//  - A NULL handle in NTypeSetParameterA/W sets only static parameters, whose
//    one value lives at staticValue for the whole process (set them before
//    threads share them); any other parameter is refused with -11.
//
// Plain values are those the engine keeps by itself: not static, not
// read-only, with neither getter nor setter. It stores them at their place,
// zeroes them on reset and copies them in NObjectCopyParameters; plain
// strings belong to the object (NObjectFreeInstance frees them). Values
// behind a hook belong to the type: its reset and copy functions handle them.
//
// Values cross the interface through pValue, a pointer to the caller's
// variable of the value type: NByte (1), int16_t (4), NUInt (5), NInt (6),
// NBool (10), float (30), double (31), or arrayLength of them for an array.
// A string (100) is exchanged through an NWChar* variable in the W forms and
// an NAChar* variable in the A forms: a get stores a new string that the
// caller frees with NFree (NULL for an unset string), a set copies the
// caller's string (NULL clears it). Getters and setters exchange values the
// same way, strings always wide; they receive the address of the enclosing
// group's block (NULL for a static parameter accessed without an object).
//
// Setting a parameter, in this order: the type's canModify with the object,
// part id and parameter id (a refusal is returned as is; not asked without
// an object); a part id other than 0 goes to the type's part function; then
// an unknown id gives -100, a read-only parameter -101, a value outside the
// inclusive bounds minValue..maxValue -12 "pValue is out of range" (every
// element of an array; NaN lies outside every bound), a value of type 5 that
// the value-to-name function does not name -16; finally the setter runs, or
// the value is stored. Only type 5 is held to its names: an int32 may name
// some of the values it takes, such as the bits of a set.
//
// Parameter keys: the low 16 bits carry the id. With the upper 16 bits 0 the
// key addresses the value; N_PARAMETER_KEY_READ_ONLY (3 in the top byte, 0
// in the third) asks for the read-only attribute, answered as an NBool; any
// other upper bits are refused with -10. Keys reach part functions unchanged.
//
// Parts: a part id must be listed in the type's parts (else -10). The type's
// part functions find the part's inner object (NULL when the outer handle is
// NULL, so that defaults still work) and forward to NTypeGetParameterA/W or
// NTypeSetParameterA/W with the inner type, the inner object, part 0 and the
// key they received.
//
// Reset and copy do not ask canModify: a reset must work on a busy object
// (it may end what keeps the object busy), and the type's copyParameters
// refuses a busy destination itself. NObjectCopyParameters copies the plain
// values, then calls copyParameters (destination first); when that refuses,
// the destination's plain values are put back, so a refused copy changes
// nothing.
//
// Example: a recorder with a label, a group of input settings and a lens as
// part 1, abridged from tests/core/RecorderType.cpp, which the core tests use.
//
//   struct RecorderInput { NInt level; float gain; NUInt mode; };
//   struct Recorder {
//     NObject header;
//     NBool busy;              // state, not a parameter
//     NWChar* label;
//     RecorderInput input;
//     HNObject lens;           // owned; part 1
//   };
//
//   constexpr NInt kMinLevel = 0, kMaxLevel = 100;
//   constexpr float kMinGain = 0.5F, kMaxGain = 4.0F;
//
//   NResult RecorderModeName(NInt index, void* pValue, NWChar* nameBuffer) {
//     static constexpr NUInt kValues[] = {0, 10, 20};
//     static constexpr const NWChar* kNames[] = {u"Quiet", u"Normal", u"Loud"};
//     if (index == -1) return 3;
//     if (index < 0 || index >= 3) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
//     if (pValue != nullptr) *static_cast<NUInt*>(pValue) = kValues[index];
//     return NStrCopyW(kNames[index], nameBuffer);
//   }
//
//   constexpr NParameterDescriptor kInput[] = {
//       {.id = 101, .valueType = N_VALUE_TYPE_INT32, .name = u"Level",
//        .place = offsetof(RecorderInput, level),
//        .minValue = &kMinLevel, .maxValue = &kMaxLevel},
//       {.id = 102, .valueType = N_VALUE_TYPE_FLOAT, .name = u"Gain",
//        .place = offsetof(RecorderInput, gain),
//        .minValue = &kMinGain, .maxValue = &kMaxGain},
//       {.id = 104, .valueType = N_VALUE_TYPE_UINT32, .name = u"Mode",
//        .place = offsetof(RecorderInput, mode), .enumerateValues = RecorderModeName},
//   };
//   constexpr NParameterDescriptor kTopLevel[] = {
//       {.id = 1, .valueType = N_VALUE_TYPE_STRING, .name = u"Label",
//        .place = offsetof(Recorder, label)},
//       {.id = 100, .name = u"Input", .place = offsetof(Recorder, input),
//        .childCount = 3, .children = kInput},
//   };
//   constexpr NParameterDescriptor kRoot = {.childCount = 2, .children = kTopLevel};
//
//   // Writes the defaults that are not zero; the engine has zeroed the
//   // plain values (and freed the old label) before.
//   NResult RecorderReset(HNObject hObject) {
//     if (hObject == nullptr) return N_OK;
//     auto* recorder = reinterpret_cast<Recorder*>(hObject);
//     N_CHECK(NStrCloneW(u"untitled", &recorder->label));
//     recorder->input.level = 50;
//     recorder->input.gain = 1.0F;
//     recorder->input.mode = 10;
//     if (recorder->lens != nullptr) N_CHECK(NObjectReset(recorder->lens));
//     return N_OK;
//   }
//
//   NResult RecorderCanModify(HNObject hObject, NInt, NInt) {
//     return reinterpret_cast<Recorder*>(hObject)->busy
//                ? nbase::Fail(N_E_INVALID_OPERATION) : N_OK;
//   }
//
//   NResult RecorderGetPartW(HNObject hObject, NInt, NUInt key, void* pValue) {
//     HNObject lens = hObject != nullptr ? reinterpret_cast<Recorder*>(hObject)->lens
//                                        : nullptr;
//     return NTypeGetParameterW(LensTypeOf(), lens, 0, key, pValue);
//   }
//   // RecorderGetPartA, RecorderSetPartW and RecorderSetPartA alike.
//
//   constexpr NParameterSet kParameters = {
//       .root = &kRoot, .reset = RecorderReset, .canModify = RecorderCanModify,
//       .getParameterA = RecorderGetPartA, .getParameterW = RecorderGetPartW,
//       .setParameterA = RecorderSetPartA, .setParameterW = RecorderSetPartW};
//   constexpr NTypePart kParts[] = {{.id = 1, .name = u"Lens"}};
//   constexpr NType kRecorderType = {
//       .name = u"Recorder", .parentTypeOf = NObjectTypeOf,
//       .instanceSize = sizeof(Recorder), .dispose = RecorderDispose,
//       .partCount = 1, .parts = kParts, .parameters = &kParameters};
//
// Reading the level of a new recorder, the default gain, and the zoom of its
// lens:
//
//   NInt level = 0;
//   NObjectGetParameterW(hRecorder, 101, &level);                      // 50
//   float gain = 0;
//   NTypeGetParameterW(&kRecorderType, nullptr, 0, 102, &gain);        // 1.0
//   NInt zoom = 0;
//   NTypeGetParameterW(&kRecorderType, hRecorder, 1, 1, &zoom);        // Zoom, id 1
#pragma once

#include "NObject.h"

// The parts of a parameter key.
#define N_PARAMETER_KEY_ID_MASK 0x0000FFFFu
#define N_PARAMETER_KEY_QUERY_MASK 0xFFFF0000u
#define N_PARAMETER_KEY_READ_ONLY 0x03000000u

// The key that asks whether the parameter with this id is read-only.
#define N_PARAMETER_READ_ONLY_KEY(id) \
  (N_PARAMETER_KEY_READ_ONLY | ((NUInt)(id) & N_PARAMETER_KEY_ID_MASK))

NBASE_API NResult NObjectGetParameterW(HNObject hObject, NInt parameterId, void* pValue);
NBASE_API NResult NObjectSetParameterW(HNObject hObject, NInt parameterId, const void* pValue);
NBASE_API NResult NObjectSetParameterWithPartW(HNObject hObject, NInt partId, NInt parameterId,
                                               const void* pValue);
NBASE_API NResult NObjectReset(HNObject hObject);
NBASE_API NResult NObjectCopyParameters(HNObject hDestination, HNObject hSource);

// hObject NULL stands for the type's defaults.
NBASE_API NResult NTypeGetParameterA(HNType hType, HNObject hObject, NInt partId,
                                     NUInt parameterKey, void* pValue);
NBASE_API NResult NTypeGetParameterW(HNType hType, HNObject hObject, NInt partId,
                                     NUInt parameterKey, void* pValue);
NBASE_API NResult NTypeSetParameterA(HNType hType, HNObject hObject, NInt partId,
                                     NUInt parameterKey, const void* pValue);
NBASE_API NResult NTypeSetParameterW(HNType hType, HNObject hObject, NInt partId,
                                     NUInt parameterKey, const void* pValue);
