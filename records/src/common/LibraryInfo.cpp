// Who made the records library and which version it is.
#include "BioRecords.h"
#include "nbase/NModuleInfoFill.h"

namespace {

constexpr nbase::ModuleInfoTexts kInfo = {
    u"Tavrel BioRecords 3.1",
    u"Tavrel Biometrics",
    u"Tavrel",
    u"Copyright (C) 2026 Tavrel. All rights reserved.",
    {3, 1, 0, 1},
};

}  // namespace

NResult BioRecordsGetInfoA(NModuleVersionInfoA* pInfo) {
  return nbase::FillModuleInfo(kInfo, pInfo);
}

NResult BioRecordsGetInfoW(NModuleVersionInfoW* pInfo) {
  return nbase::FillModuleInfo(kInfo, pInfo);
}
