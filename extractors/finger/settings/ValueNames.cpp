/*
 * Names the values of four int32 settings, each through a small table that NameAt walks by index.
 * The index is a position in the table and not the setting's value, so a caller asks for the count
 * with -1 and then goes through 0 to count - 1.
 */
#include "finger/settings/ValueNames.h"

namespace nfe {

namespace {

struct NamedValue {
  NInt value;
  const NWChar* name;
};

// The values skip 3 and 4, so position and value part ways: index 3 gives 5,
// FourNeighborsWithIndexes.
constexpr NamedValue kRidgeCounts[] = {{0, u"None"},
                                       {1, u"FourNeighbors"},
                                       {2, u"EightNeighbors"},
                                       {5, u"FourNeighborsWithIndexes"},
                                       {6, u"EightNeighborsWithIndexes"}};
constexpr NamedValue kTemplateSizes[] = {
    {0, u"Small"}, {64, u"SmallMedium"}, {128, u"LargeMedium"}, {256, u"Large"}};
constexpr NamedValue kMinutiaTypes[] = {{0, u"Unknown"}, {1, u"End"}, {2, u"Bifurcation"}};
constexpr NamedValue kReturnedImages[] = {{0, u"None"}, {1, u"Binarized"}, {2, u"Skeletonized"}};

}  // namespace

NResult NfeExtractedRidgeCountsNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameAt(kRidgeCounts, index, pValue, nameBuffer);
}

NResult NfeTemplateSizeNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameAt(kTemplateSizes, index, pValue, nameBuffer);
}

NResult NfeExtractMinutiaTypeNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameAt(kMinutiaTypes, index, pValue, nameBuffer);
}

NResult NfeReturnedImageNames(NInt index, void* pValue, NWChar* nameBuffer) {
  return NameAt(kReturnedImages, index, pValue, nameBuffer);
}

}  // namespace nfe
