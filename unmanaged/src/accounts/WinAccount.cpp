/*
 * Resolves Windows accounts from a name, a SID or the logged-on user, and answers questions about
 * local group membership. The lookups call the system twice, first for the buffer sizes and then
 * for the data. A name the system cannot map is tried once more as a full name among the local
 * users that the WMI query lists. Membership builds on this: group names from the network API go
 * back through LookupName, and IsMemberOf compares the resulting SID texts.
 */
#include "unmanaged/accounts/WinAccount.h"

#include <memory>

#include "platform/WinAccounts.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinNetApi.h"
#include "platform/WinSecurity.h"
#include "unmanaged/accounts/WMIUserAccount.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/security/WinSID.h"

namespace zandrel {

namespace {

// For memory that the SID conversion functions allocate, which has to go back through LocalFree.
struct LocalFreeDeleter {
  void operator()(void* memory) const { LocalFree(memory); }
};

// Buffers from the Net functions have their own release call; LocalFree would be the wrong one.
struct NetApiBufferDeleter {
  void operator()(BYTE* buffer) const { NetApiBufferFree(buffer); }
};

// The text of a SID; `function` names the caller in the THROW record.
std::wstring SidText(PSID sid, const char* function) {
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(sid, &text)) {
    ZANDREL_THROW_WINAPI(function, GetLastError(), sites::kConvertSidToStringSid);
  }
  const std::unique_ptr<wchar_t, LocalFreeDeleter> owner(text);
  // The returned wstring is built from the text before the owner frees it.
  return text;
}

// The local user whose full name is exactly the name.
WinAccount LookupFullName(const std::wstring& name) {
  // An empty name would otherwise match the first user without a full name.
  if (!name.empty()) {
    std::vector<WMIUserAccount> users;
    ExecWMIQueryOnLocalSystem(users);
    for (const WMIUserAccount& user : users) {
      // The comparison is case-sensitive, and the first match wins when two users share a full
      // name. The result carries the user's logon name, not the full name searched for.
      if (user.fullName == name) return WinAccount(user.domain, user.name, user.sid, SidTypeUser);
    }
  }
  ZANDREL_THROW(sites::kWinAccountLookupName,
                ObjectNotFoundException(texts::kAccountNotFoundByName, name));
}

}  // namespace

WinAccount WinAccount::LookupName(const std::wstring& name) try {
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUnknown;
  // With null buffers the call is expected to fail with ERROR_INSUFFICIENT_BUFFER and to fill in
  // both sizes, so its result is ignored and the error decides.
  LookupAccountNameW(nullptr, name.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
  const DWORD error = GetLastError();
  if (error == ERROR_NONE_MAPPED) return LookupFullName(name);
  if (error != ERROR_INSUFFICIENT_BUFFER) {
    ZANDREL_THROW_WINAPI(sites::kWinAccountLookupName, error, sites::kLookupAccountName);
  }
  // The extra element keeps the zero-filled vector non-empty and terminated whatever size was
  // reported: a reported 5 gives 6 elements.
  ++domainSize;
  std::vector<wchar_t> domain(domainSize);
  std::vector<BYTE> sid(sidSize);
  if (!LookupAccountNameW(nullptr, name.c_str(), sid.data(), &sidSize, domain.data(), &domainSize,
                          &use)) {
    ZANDREL_THROW_WINAPI(sites::kWinAccountLookupName, GetLastError(), sites::kLookupAccountName);
  }
  // The name is kept as the caller wrote it; domain, SID and kind come from the system.
  return WinAccount(domain.data(), name, SidText(sid.data(), sites::kWinAccountLookupName), use);
}
ZANDREL_CATCH_ALL_TRACE

WinAccount WinAccount::LookupSid(PSID sid) try {
  // Converted first because the not-found exception below names the SID by this text, and the
  // result stores it too.
  const std::wstring text = SidText(sid, sites::kWinAccountLookupSid);
  DWORD nameSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUnknown;
  LookupAccountSidW(nullptr, sid, nullptr, &nameSize, nullptr, &domainSize, &use);
  const DWORD error = GetLastError();
  // The SID is well formed but no account belongs to it, as after an account was deleted.
  if (error == ERROR_NONE_MAPPED) {
    ZANDREL_THROW(sites::kWinAccountLookupSid,
                  ObjectNotFoundException(texts::kAccountNotFoundBySid, text));
  }
  if (error != ERROR_INSUFFICIENT_BUFFER) {
    ZANDREL_THROW_WINAPI(sites::kWinAccountLookupSid, error, sites::kLookupAccountSid);
  }
  // The increments also raise the capacities passed to the second call, so sizes and buffers
  // agree.
  std::vector<wchar_t> name(++nameSize);
  std::vector<wchar_t> domain(++domainSize);
  if (!LookupAccountSidW(nullptr, sid, name.data(), &nameSize, domain.data(), &domainSize, &use)) {
    ZANDREL_THROW_WINAPI(sites::kWinAccountLookupSid, GetLastError(), sites::kLookupAccountSid);
  }
  return WinAccount(domain.data(), name.data(), text, use);
}
ZANDREL_CATCH_ALL_TRACE

WinAccount WinAccount::LookupSid(const std::wstring& sid) try {
  PSID converted = nullptr;
  // Text that is no valid SID is reported just like a SID without an account, so callers handle
  // one exception for both.
  if (!ConvertStringSidToSidW(sid.c_str(), &converted)) {
    ZANDREL_THROW(sites::kWinAccountLookupSid,
                  ObjectNotFoundException(texts::kAccountNotFoundBySid, sid));
  }
  // Keeps the converted SID alive until the inner lookup has finished, and frees it when that
  // throws.
  const std::unique_ptr<void, LocalFreeDeleter> owner(converted);
  return LookupSid(converted);
}
ZANDREL_CATCH_ALL_TRACE

WinAccount WinAccount::GetLoggedOnAccount() try {
  return LookupSid(WinSID::GetLoggedOnUser().StrSid());
}
ZANDREL_CATCH_ALL_TRACE

std::vector<WinAccount> WinAccount::GetMembershipGroups(const WinAccount& account) try {
  LPBYTE buffer = nullptr;
  DWORD read = 0;
  DWORD total = 0;
  // Level 0 asks for group names alone. Flags of 0 leave out indirect membership, that is, local
  // groups the user reaches through a global group. MAX_PREFERRED_LENGTH requests everything in
  // one buffer, so there is no loop for further portions.
  const NET_API_STATUS status = NetUserGetLocalGroups(nullptr, account.userName_.c_str(), 0, 0,
                                                      &buffer, MAX_PREFERRED_LENGTH, &read, &total);
  // Taken over before the status check, so that the throw below releases the buffer too.
  const std::unique_ptr<BYTE, NetApiBufferDeleter> owner(buffer);
  if (status != NERR_Success) {
    // Net functions return their error code directly, so GetLastError is not consulted.
    ZANDREL_THROW_WINAPI(sites::kWinAccountGetMembershipGroups, status,
                         sites::kNetUserGetLocalGroups);
  }
  const auto* groups = reinterpret_cast<const LOCALGROUP_USERS_INFO_0*>(buffer);
  std::vector<WinAccount> accounts;
  // A group whose name cannot be resolved throws and ends the whole listing; no partial list is
  // returned.
  for (DWORD i = 0; i < read; ++i) accounts.push_back(LookupName(groups[i].lgrui0_name));
  return accounts;
}
ZANDREL_CATCH_ALL_TRACE

bool WinAccount::IsMemberOf(const WinAccount& account, const std::wstring& groupSid) try {
  for (const WinAccount& group : GetMembershipGroups(account)) {
    // An exact text comparison: the caller must pass the full form such as "S-1-5-32-544". The
    // abbreviation "BA", which LookupSid accepts for the same group, would not match.
    if (group.sid_ == groupSid) return true;
  }
  return false;
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
