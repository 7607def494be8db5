// The text form of a SID, or "(invalid)".
#pragma once

#include <string>

#include "platform/WinMemory.h"
#include "platform/WinSecurity.h"

namespace testsupport {

inline std::wstring SidText(PSID sid) {
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text)) return L"(invalid)";
  std::wstring copy = text;
  LocalFree(text);
  return copy;
}

}  // namespace testsupport
