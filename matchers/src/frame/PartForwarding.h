// Parameters of inner matchers reached through the parts of an outer one.
//
// A template matcher hands part 1 to its configuration matcher and the
// multi-modal matcher hands parts 10 to 41 to its template matchers. The
// inner matcher's MatchingThreshold is pinned at 0 so that it answers
// unthresholded scores: through the part it reads as 0 and as read-only,
// and setting it is refused with -101.
#pragma once

#include <cstddef>

#include "NParameters.h"

namespace nmatch {

struct PinnedParameter {
  NInt id;
  // The pinned value, of the parameter's type.
  const void* value;
  std::size_t size;
};

inline constexpr NInt kPinnedIntZero = 0;
inline constexpr double kPinnedDoubleZero = 0.0;

constexpr PinnedParameter PinnedAtZero(NInt id, NUInt valueType) {
  return valueType == N_VALUE_TYPE_DOUBLE
             ? PinnedParameter{id, &kPinnedDoubleZero, sizeof kPinnedDoubleZero}
             : PinnedParameter{id, &kPinnedIntZero, sizeof kPinnedIntZero};
}

// Where a part of an outer object leads: the inner type and object (NULL
// when the outer object is NULL, so that defaults are read), the inner part
// id, and the parameter pinned there or NULL.
struct PartTarget {
  HNType type;
  HNObject object;
  NInt partId;
  const PinnedParameter* pin;
};

using PartResolver = PartTarget (*)(HNObject hOuter, NInt partId);

using PartGetter = NResult (*)(HNType, HNObject, NInt, NUInt, void*);
using PartSetter = NResult (*)(HNType, HNObject, NInt, NUInt, const void*);

NResult GetThroughPart(PartGetter get, const PartTarget& target, NUInt key, void* pValue);
NResult SetThroughPart(PartSetter set, const PartTarget& target, NUInt key, const void* pValue);

// Restores an inner matcher's defaults and pins its parameter again.
NResult ResetPinned(HNObject hInner, const PinnedParameter& pin);

// The four part functions of a parameter set, over one resolver.
template <PartResolver resolve>
struct PartForwarding {
  static NResult GetA(HNObject hObject, NInt partId, NUInt key, void* pValue) {
    return GetThroughPart(NTypeGetParameterA, resolve(hObject, partId), key, pValue);
  }
  static NResult GetW(HNObject hObject, NInt partId, NUInt key, void* pValue) {
    return GetThroughPart(NTypeGetParameterW, resolve(hObject, partId), key, pValue);
  }
  static NResult SetA(HNObject hObject, NInt partId, NUInt key, const void* pValue) {
    return SetThroughPart(NTypeSetParameterA, resolve(hObject, partId), key, pValue);
  }
  static NResult SetW(HNObject hObject, NInt partId, NUInt key, const void* pValue) {
    return SetThroughPart(NTypeSetParameterW, resolve(hObject, partId), key, pValue);
  }
};

}  // namespace nmatch
