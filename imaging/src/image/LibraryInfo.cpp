// The image library's information record.
#include "NCheck.h"
#include "NErrors.h"
#include "NStrings.h"
#include "RasterLib.h"

namespace {

// The library's texts, kept in one place for both forms of the record.
constexpr const NWChar* kTitle = u"Tavrel RasterLib 2.6";
constexpr const NWChar* kProduct = u"Tavrel RasterLib";
constexpr const NWChar* kCompany = u"Tavrel";
constexpr const NWChar* kNotice = u"Copyright \u00A9 2003-2010 Tavrel. All rights reserved.";
constexpr NInt kVersion[] = {2, 6, 0, 0};

// Fills a record of either form; copyText writes one wide text into a field.
template <typename Info, typename CopyText>
NResult FillInfo(Info* pInfo, CopyText copyText) {
  NErrorReset();
  N_CHECK_NOT_NULL(pInfo);
  N_CHECK(copyText(kTitle, pInfo->title));
  N_CHECK(copyText(kProduct, pInfo->product));
  N_CHECK(copyText(kCompany, pInfo->company));
  N_CHECK(copyText(kNotice, pInfo->notice));
  pInfo->versionMajor = kVersion[0];
  pInfo->versionMinor = kVersion[1];
  pInfo->versionBuild = kVersion[2];
  pInfo->versionRevision = kVersion[3];
  pInfo->additionalInfo[0] = 0;
  return N_OK;
}

}  // namespace

NResult RasterLibGetInfoA(NModuleVersionInfoA* pInfo) { return FillInfo(pInfo, NStrW2UDst); }

NResult RasterLibGetInfoW(NModuleVersionInfoW* pInfo) { return FillInfo(pInfo, NStrCopyW); }
