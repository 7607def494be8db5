/*
 * Serves index queries from constant tables through NameValue, which deduces the row count from
 * the array type, so an added row extends the valid indexes by itself.
 */
#include "frame/ValueNames.h"

#include "NMatcher.h"

namespace nmatch {

namespace {

constexpr NamedValue kMatchingSpeeds[] = {{N_MATCHING_SPEED_LOW, u"Low"},
                                          {N_MATCHING_SPEED_MEDIUM, u"Medium"},
                                          {N_MATCHING_SPEED_HIGH, u"High"}};
// Has no Medium row, so index 1 is High here, while it is Medium in the table above, and index 2
// is out of range.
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
