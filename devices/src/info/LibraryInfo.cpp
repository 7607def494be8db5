// Who made the device library and which version it is.
#include "nbase/NModuleInfoFill.h"
#include "SensorHub.h"

namespace {

constexpr nbase::ModuleInfoTexts kInfo = {
    .title = u"Tavrel SensorHub 3.1",
    .product = u"Tavrel Biometrics",
    .company = u"Tavrel",
    .notice = u"Copyright (C) 2026 Tavrel. All rights reserved.",
    .version = {3, 1, 0, 1},
};

}  // namespace

NResult SensorHubGetInfoA(NModuleVersionInfoA* pInfo) { return nbase::FillModuleInfo(kInfo, pInfo); }

NResult SensorHubGetInfoW(NModuleVersionInfoW* pInfo) { return nbase::FillModuleInfo(kInfo, pInfo); }
