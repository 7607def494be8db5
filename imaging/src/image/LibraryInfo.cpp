// The image library's information record.
#include "nbase/NModuleInfoFill.h"
#include "RasterLib.h"

namespace {

// Both exports below fill their records from here. The 2.6 in the first text and the numbers {2,
// 6, 0, 0} have to change together.
constexpr nbase::ModuleInfoTexts kInfo = {
    u"Tavrel RasterLib 2.6",
    u"Tavrel RasterLib",
    u"Tavrel",
    u"Copyright \u00A9 2003-2010 Tavrel. All rights reserved.",
    {2, 6, 0, 0},
};

}  // namespace

NResult RasterLibGetInfoA(NModuleVersionInfoA* pInfo) {
  return nbase::FillModuleInfo(kInfo, pInfo);
}

NResult RasterLibGetInfoW(NModuleVersionInfoW* pInfo) {
  return nbase::FillModuleInfo(kInfo, pInfo);
}
