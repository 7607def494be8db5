/*
 * Owns a security identifier and finds those of the running process. Both constructors leave sid_
 * with memory from the local heap, which ReleaseLocal frees. The two lookups open the process
 * token, read its user or its groups, and copy the identifier they find.
 */
#include "unmanaged/security/WinSID.h"

#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinProcess.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/kernel/WinHandle.h"
#include "unmanaged/security/WinTokenInformation.h"

namespace zandrel {

namespace {

void ReleaseLocal(void* memory) { LocalFree(memory); }

// The process token, for queries; `function` names the caller in the THROW
// record of a failure.
WinHandle OpenOwnToken(const char* function) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    ZANDREL_THROW_WINAPI(function, GetLastError(), sites::kOpenProcessToken);
  }
  return WinHandle(token);
}

}  // namespace

// Copies the identifier, so the caller keeps its own; sid must be valid, as GetLengthSid does not
// check it.
WinSID::WinSID(PSID sid) {
  const DWORD length = GetLengthSid(sid);
  void* copy = LocalAlloc(LMEM_FIXED, length);
  if (copy == nullptr) ZANDREL_THROW_LOCALALLOC(sites::kWinSidConstructor);
  if (!CopySid(length, copy, sid)) {
    // Read before LocalFree, which may change the last error.
    const DWORD error = GetLastError();
    LocalFree(copy);
    ZANDREL_THROW_WINAPI(sites::kWinSidConstructor, error, sites::kCopySid);
  }
  sid_.reset(copy, ReleaseLocal);
}

WinSID::WinSID(const std::wstring& text) {
  PSID sid = nullptr;
  if (!ConvertStringSidToSidW(text.c_str(), &sid)) {
    ZANDREL_THROW_WINAPI(sites::kWinSidConstructor, GetLastError(), sites::kConvertStringSidToSid);
  }
  // Windows allocates this identifier with LocalAlloc, so it is taken over without a copy.
  sid_.reset(sid, ReleaseLocal);
}

std::wstring WinSID::StrSid() const {
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(Get(), &text)) {
    ZANDREL_THROW_WINAPI(sites::kWinSidStrSid, GetLastError(), sites::kConvertSidToStringSid);
  }
  std::wstring copy = text;
  LocalFree(text);
  return copy;
}

WinSID WinSID::GetLoggedOnUser() try {
  const WinHandle token = OpenOwnToken(sites::kWinSidGetLoggedOnUser);
  const WinTokenInformation<TOKEN_USER> user(token.Get());
  // The identifier lies within the buffer of the token information, which goes at the end of this
  // function; the constructor copies it in time.
  return WinSID(user->User.Sid);
}
ZANDREL_CATCH_ALL_TRACE

WinSID WinSID::GetLoggedOnSession() try {
  const WinHandle token = OpenOwnToken(sites::kWinSidGetLoggedOnSession);
  const WinTokenInformation<TOKEN_GROUPS> groups(token.Get());
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    const SID_AND_ATTRIBUTES& group = groups->Groups[i];
    // SE_GROUP_LOGON_ID has two bits (0xC0000000), and both must be set for a group to count as
    // the logon session.
    if ((group.Attributes & SE_GROUP_LOGON_ID) == SE_GROUP_LOGON_ID) return WinSID(group.Sid);
  }
  // A token without a logon group falls back to the user, which covers all sessions of that user.
  return GetLoggedOnUser();
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
