// Who made the records library and which version it is.
#include "BioRecords.h"
#include "NCheck.h"
#include "NStrings.h"

namespace {

constexpr NWChar kTitle[] = u"Tavrel BioRecords 3.1";
constexpr NWChar kProduct[] = u"Tavrel Biometrics";
constexpr NWChar kCompany[] = u"Tavrel";
constexpr NWChar kNotice[] = u"Copyright (C) 2026 Tavrel. All rights reserved.";
constexpr NInt kVersion[] = {3, 1, 0, 1};

template <typename Info, typename Char, typename CopyText>
NResult FillInfo(Info* pInfo, CopyText copy) {
  NErrorReset();
  N_CHECK_NOT_NULL(pInfo);
  N_CHECK(copy(kTitle, pInfo->title));
  N_CHECK(copy(kProduct, pInfo->product));
  N_CHECK(copy(kCompany, pInfo->company));
  N_CHECK(copy(kNotice, pInfo->notice));
  pInfo->versionMajor = kVersion[0];
  pInfo->versionMinor = kVersion[1];
  pInfo->versionBuild = kVersion[2];
  pInfo->versionRevision = kVersion[3];
  pInfo->additionalInfo[0] = Char{0};
  return N_OK;
}

}  // namespace

NResult BioRecordsGetInfoA(NModuleVersionInfoA* pInfo) {
  return FillInfo<NModuleVersionInfoA, NAChar>(pInfo, NStrW2UDst);
}

NResult BioRecordsGetInfoW(NModuleVersionInfoW* pInfo) {
  return FillInfo<NModuleVersionInfoW, NWChar>(pInfo, NStrCopyW);
}
