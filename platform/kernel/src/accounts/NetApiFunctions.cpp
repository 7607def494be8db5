/*
 * Lists the local groups of a user as an array of records in one allocated block, which the caller
 * gives back through NetApiBufferFree. The group names come from the account database, are cut off
 * at the caller's byte limit, and are then packed behind the records that point at them.
 */
#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "accounts/AccountDatabase.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinNetApi.h"

namespace {

using platform::kernel::Account;
using platform::kernel::AccountDatabase;

// One record plus the name with its terminator: 5 characters cost the record and 6 WCHARs. The
// caller's limit and the allocation both use this measure, so a list within the limit gives a
// block within it.
std::size_t EntryBytes(std::wstring_view name) {
  return sizeof(LOCALGROUP_USERS_INFO_0) + (name.size() + 1) * sizeof(WCHAR);
}

// The records, then the names they point at, in one block; NULL when it
// cannot be had.
LPBYTE PackGroupNames(const std::vector<std::wstring_view>& names) {
  std::size_t bytes = 0;
  for (std::wstring_view name : names) bytes += EntryBytes(name);
  auto* block = static_cast<LPBYTE>(LocalAlloc(LMEM_FIXED, bytes));
  if (block == nullptr) return nullptr;
  // The names start right after the last record. With the records in front, their pointers stay
  // aligned whatever the lengths of the names.
  auto* text = reinterpret_cast<WCHAR*>(block + names.size() * sizeof(LOCALGROUP_USERS_INFO_0));
  for (std::size_t i = 0; i < names.size(); ++i) {
    new (block + i * sizeof(LOCALGROUP_USERS_INFO_0)) LOCALGROUP_USERS_INFO_0{text};
    // The copy ends where the terminator goes, and the next name starts one unit after that.
    text = std::ranges::copy(names[i], text).out;
    *text++ = L'\0';
  }
  return block;
}

}  // namespace

NET_API_STATUS NetUserGetLocalGroups(LPCWSTR serverName, LPCWSTR userName, DWORD level, DWORD flags,
                                     LPBYTE* buffer, DWORD preferredMaximumLength,
                                     LPDWORD entriesRead, LPDWORD totalEntries) {
  if (userName == nullptr || buffer == nullptr || entriesRead == nullptr ||
      totalEntries == nullptr || (flags & ~LG_INCLUDE_INDIRECT) != 0) {
    return ERROR_INVALID_PARAMETER;
  }
  *buffer = nullptr;
  *entriesRead = 0;
  *totalEntries = 0;
  // The outputs are cleared by now, so the failures from here on leave a null buffer and zero
  // counts.
  if (serverName != nullptr && *serverName != L'\0') return RPC_S_SERVER_UNAVAILABLE;
  if (level != 0) return ERROR_INVALID_LEVEL;
  const std::optional<AccountDatabase> database = AccountDatabase::Load();
  if (!database) return GetLastError();
  const Account* user = database->FindByName(userName);
  if (user == nullptr || user->use != SidTypeUser) return NERR_UserNotFound;

  std::vector<std::wstring_view> names;
  std::size_t bytes = 0;
  for (std::size_t group : user->groups) {
    // A user's groups are indexes into the same database's accounts, as Parse stored them.
    const std::wstring_view name = database->Accounts()[group].name;
    bytes += EntryBytes(name);
    // The first name that goes over the limit ends the list, even if a later, shorter one would
    // fit.
    if (preferredMaximumLength != MAX_PREFERRED_LENGTH && bytes > preferredMaximumLength) break;
    names.push_back(name);
  }
  *buffer = PackGroupNames(names);
  if (*buffer == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
  *entriesRead = static_cast<DWORD>(names.size());
  *totalEntries = static_cast<DWORD>(user->groups.size());
  // The total counts all of the user's groups, so a caller that gets ERROR_MORE_DATA can see how
  // many were left out.
  return names.size() < user->groups.size() ? ERROR_MORE_DATA : NERR_Success;
}

NET_API_STATUS NetApiBufferFree(LPVOID buffer) {
  // Matches the LocalAlloc in PackGroupNames; the names lie in the same block and need no call of
  // their own.
  LocalFree(buffer);
  return NERR_Success;
}
