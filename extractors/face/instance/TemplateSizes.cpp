// The template sizes: their names, and the subrecord translation types that
// each size codes with.
#include "face/instance/TemplateSizes.h"

#include <iterator>

#include "nbase/NCheck.h"
#include "NStrings.h"
#include "face/instance/NLExtractorObject.h"

namespace {

// One table serves both directions: TemplateSizeNames picks a row by its position,
// NleSetTemplateSize searches for the row holding a given size value, so an added row reaches
// both.
struct TemplateSizeRow {
  NleTemplateSize size;
  const NWChar* name;
  NInt centerTranslType;
  NInt cornerTranslType;
  NInt sideTranslType;
};

// Row order is the public index: index 2 answers nletsLarge with "Large", so moving rows renumbers
// the sizes for callers.
constexpr TemplateSizeRow kTemplateSizes[] = {
    {nletsSmall, u"Small", 0, -1, -1},
    {nletsMedium, u"Medium", 2, -1, -1},
    {nletsLarge, u"Large", 2, -1, 0},
    {nletsVeryLarge, u"VeryLarge", 2, 2, -1},
};

}  // namespace

namespace nle {

NResult TemplateSizeNames(NInt index, void* pValue, NWChar* nameBuffer) {
  constexpr auto kCount = static_cast<NInt>(std::size(kTemplateSizes));
  // Tested before the range check, which would refuse -1 as negative.
  if (index == -1) return kCount;
  if (index < 0 || index >= kCount) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"index is out of range", u"index");
  }
  if (pValue != nullptr) *static_cast<NInt*>(pValue) = kTemplateSizes[index].size;
  return NStrCopyW(kTemplateSizes[index].name, nameBuffer);
}

}  // namespace nle

NResult NleSetTemplateSize(NleExtractParams* pParams, NInt templateSize) {
  for (const TemplateSizeRow& row : kTemplateSizes) {
    if (row.size != templateSize) continue;
    // All four fields are written together so that no translation type of the earlier size
    // survives: nletsLarge stores 2, -1 and 0.
    pParams->TemplateSize = row.size;
    pParams->CenterTranslType = row.centerTranslType;
    pParams->CornerTranslType = row.cornerTranslType;
    pParams->SideTranslType = row.sideTranslType;
    return N_OK;
  }
  return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"templateSize is out of range", u"templateSize");
}
