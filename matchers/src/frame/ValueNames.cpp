#include "frame/ValueNames.h"

#include <cstddef>

#include "NCheck.h"
#include "NMatcher.h"
#include "NStrings.h"

namespace nmatch {

namespace {

struct NamedValue {
  NInt value;
  const NWChar* name;
};

template <std::size_t count>
NResult NameValue(const NamedValue (&table)[count], NInt index, void* pValue, NWChar* nameBuffer) {
  if (index == -1) return static_cast<NResult>(count);
  if (index < 0 || index >= static_cast<NInt>(count)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"index is out of range", u"index");
  }
  if (pValue != nullptr) *static_cast<NInt*>(pValue) = table[index].value;
  return NStrCopyW(table[index].name, nameBuffer);
}

constexpr NamedValue kMatchingSpeeds[] = {{N_MATCHING_SPEED_LOW, u"Low"},
                                          {N_MATCHING_SPEED_MEDIUM, u"Medium"},
                                          {N_MATCHING_SPEED_HIGH, u"High"}};
constexpr NamedValue kFaceMatchingSpeeds[] = {{N_MATCHING_SPEED_LOW, u"Low"},
                                              {N_MATCHING_SPEED_HIGH, u"High"}};
constexpr NamedValue kFusionTypes[] = {
    {NM_FUSION_TYPE_FUSE_ALWAYS, u"FuseAlways"},
    {NM_FUSION_TYPE_SELECT_BY_FACE_THEN_FUSE, u"SelectByFaceThenFuse"}};

}  // namespace

NResult MatchingSpeedNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameValue(kMatchingSpeeds, index, pValue, nameBuffer);
}

NResult FaceMatchingSpeedNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameValue(kFaceMatchingSpeeds, index, pValue, nameBuffer);
}

NResult FusionTypeNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameValue(kFusionTypes, index, pValue, nameBuffer);
}

}  // namespace nmatch
