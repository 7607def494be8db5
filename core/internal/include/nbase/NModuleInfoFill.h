// The body of every library's GetInfo exports: the library's texts and
// version, copied into the information record of either form.
#pragma once

#include "nbase/NCheck.h"
#include "NModuleVersionInfo.h"
#include "NStrings.h"

namespace nbase {

// Who made a library and which version it is, as the library states it.
struct ModuleInfoTexts {
  const NWChar* title;
  const NWChar* product;
  const NWChar* company;
  const NWChar* notice;
  NInt version[4];
};

namespace module_info_detail {

// copyText writes one wide text into a field of the record.
template <typename Info, typename CopyText>
NResult Fill(const ModuleInfoTexts& texts, Info* pInfo, CopyText copyText) {
  NErrorReset();
  N_CHECK_NOT_NULL(pInfo);
  N_CHECK(copyText(texts.title, pInfo->title));
  N_CHECK(copyText(texts.product, pInfo->product));
  N_CHECK(copyText(texts.company, pInfo->company));
  N_CHECK(copyText(texts.notice, pInfo->notice));
  pInfo->versionMajor = texts.version[0];
  pInfo->versionMinor = texts.version[1];
  pInfo->versionBuild = texts.version[2];
  pInfo->versionRevision = texts.version[3];
  pInfo->additionalInfo[0] = 0;
  return N_OK;
}

}  // namespace module_info_detail

// The narrow form holds the texts in UTF-8.
inline NResult FillModuleInfo(const ModuleInfoTexts& texts, NModuleVersionInfoA* pInfo) {
  return module_info_detail::Fill(texts, pInfo, NStrW2UDst);
}

inline NResult FillModuleInfo(const ModuleInfoTexts& texts, NModuleVersionInfoW* pInfo) {
  return module_info_detail::Fill(texts, pInfo, NStrCopyW);
}

}  // namespace nbase
