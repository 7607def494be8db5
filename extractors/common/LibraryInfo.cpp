// Who made the extractor library and which version it is.
#include "BioFeatures.h"
#include "nbase/NModuleInfoFill.h"

namespace {

constexpr nbase::ModuleInfoTexts kInfo = {
    .title = u"Tavrel BioFeatures 3.1",
    .product = u"Tavrel Biometrics",
    .company = u"Tavrel",
    .notice = u"Copyright (C) 2026 Tavrel. All rights reserved.",
    .version = {3, 1, 1, 0},
};

}  // namespace

NResult BioFeaturesGetInfoA(NModuleVersionInfoA* pInfo) {
  return nbase::FillModuleInfo(kInfo, pInfo);
}

NResult BioFeaturesGetInfoW(NModuleVersionInfoW* pInfo) {
  return nbase::FillModuleInfo(kInfo, pInfo);
}
