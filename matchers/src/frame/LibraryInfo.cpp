// Who made the matching library and which version it is.
#include "BioCompare.h"
#include "nbase/NModuleInfoFill.h"

namespace {

constexpr nbase::ModuleInfoTexts kInfo = {
    .title = u"Tavrel BioCompare 3.1",
    .product = u"Tavrel Biometrics",
    .company = u"Tavrel",
    .notice = u"Copyright (C) 2026 Tavrel. All rights reserved.",
    .version = {3, 1, 0, 1},
};

}  // namespace

NResult BioCompareGetInfoA(NModuleVersionInfoA* pInfo) {
  return nbase::FillModuleInfo(kInfo, pInfo);
}

NResult BioCompareGetInfoW(NModuleVersionInfoW* pInfo) {
  return nbase::FillModuleInfo(kInfo, pInfo);
}
