/*
 * Looks up accounts by name or by SID and lists the users, working on the database that
 * AccountDatabase::Load returns for the call. The two lookups check their arguments, find the
 * account and fill the caller's buffers only when both are large enough. Otherwise they set both
 * sizes to what is needed, so a caller can ask first and call again. Text sizes count the
 * terminator when a buffer is too short, but not after success.
 */
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "accounts/AccountDatabase.h"
#include "platform/AccountDatabase.h"
#include "platform/FailCall.h"
#include "platform/FaultSeams.h"
#include "platform/WinAccounts.h"
#include "platform/WinError.h"

namespace {

using platform::FailCall;
using platform::kernel::Account;
using platform::kernel::AccountDatabase;
using platform::kernel::Sid;

// NULL and the empty name mean this machine. The lookups treat any other name as a server that
// cannot be reached, without comparing it to the machine's own name.
bool IsLocalSystem(LPCWSTR systemName) { return systemName == nullptr || *systemName == L'\0'; }

// A caller's buffer of `size` units and what has to go into it.
struct Field {
  void* buffer;
  DWORD* size;
  DWORD needed;

  // A null buffer is short whatever its size says, which lets a caller pass null to ask for the
  // sizes.
  bool Fits() const { return buffer != nullptr && *size >= needed; }
};

// Sets every size to what is needed when one of the buffers is short.
bool AllFit(std::initializer_list<Field> fields) {
  if (std::ranges::all_of(fields, &Field::Fits)) return true;
  // Sizes whose buffers did fit are overwritten too, so the next call can rely on both.
  for (const Field& field : fields) *field.size = field.needed;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return false;
}

// A domain of 5 characters needs 6 units here, and PutText later reports 5.
DWORD TextUnits(std::wstring_view text) { return static_cast<DWORD>(text.size() + 1); }

// Copies the text with its terminator and leaves its length in `size`.
void PutText(std::wstring_view text, LPWSTR buffer, DWORD* size) {
  *std::ranges::copy(text, buffer).out = L'\0';
  *size = static_cast<DWORD>(text.size());
}

}  // namespace

BOOL LookupAccountNameW(LPCWSTR systemName, LPCWSTR accountName, PSID sid, LPDWORD sidSize,
                        LPWSTR domainName, LPDWORD domainSize, PSID_NAME_USE use) {
  if (accountName == nullptr || sidSize == nullptr || domainSize == nullptr || use == nullptr) {
    return FailCall(ERROR_INVALID_PARAMETER);
  }
  if (!IsLocalSystem(systemName)) return FailCall(RPC_S_SERVER_UNAVAILABLE);
  const std::optional<AccountDatabase> database = AccountDatabase::Load();
  // No last error is set here, so the caller sees what Load left.
  if (!database) return FALSE;
  const Account* account = database->FindByName(accountName);
  if (account == nullptr) return FailCall(ERROR_NONE_MAPPED);

  const auto sidBytes = static_cast<DWORD>(account->sid.Length());
  // This comes before the first write, so a short buffer leaves the other one untouched. The SID
  // is measured in bytes, the domain in characters.
  if (!AllFit({{sid, sidSize, sidBytes}, {domainName, domainSize, TextUnits(account->domain)}})) {
    return FALSE;
  }
  std::ranges::copy(account->sid.Bytes(), static_cast<BYTE*>(sid));
  *sidSize = sidBytes;
  PutText(account->domain, domainName, domainSize);
  *use = account->use;
  return TRUE;
}

BOOL LookupAccountSidW(LPCWSTR systemName, PSID sid, LPWSTR name, LPDWORD nameSize,
                       LPWSTR domainName, LPDWORD domainSize, PSID_NAME_USE use) {
  if (nameSize == nullptr || domainSize == nullptr || use == nullptr) {
    return FailCall(ERROR_INVALID_PARAMETER);
  }
  if (!IsLocalSystem(systemName)) return FailCall(RPC_S_SERVER_UNAVAILABLE);
  // The SID is parsed before the database is loaded, so a malformed one gives ERROR_INVALID_SID
  // even when the database cannot be read.
  const std::optional<Sid> parsed = Sid::ReadAt(sid);
  if (!parsed) return FailCall(ERROR_INVALID_SID);
  const std::optional<AccountDatabase> database = AccountDatabase::Load();
  if (!database) return FALSE;
  const Account* account = database->FindBySid(*parsed);
  // The seam is asked only once the account is found, and a hit gives the same answer as a SID
  // that no account has.
  if (account == nullptr || platform::FaultSeamHit(platform::FaultSeam::kAccountSidGone)) {
    return FailCall(ERROR_NONE_MAPPED);
  }

  if (!AllFit({{name, nameSize, TextUnits(account->name)},
               {domainName, domainSize, TextUnits(account->domain)}})) {
    return FALSE;
  }
  PutText(account->name, name, nameSize);
  PutText(account->domain, domainName, domainSize);
  *use = account->use;
  return TRUE;
}

namespace platform {

std::optional<std::vector<LocalUserAccount>> ReadLocalUserAccounts() {
  const std::optional<AccountDatabase> database = AccountDatabase::Load();
  // nullopt means the database could not be loaded; a database without users gives an empty list.
  if (!database) return std::nullopt;
  std::vector<LocalUserAccount> users;
  for (const Account& account : database->Accounts()) {
    if (account.use != SidTypeUser) continue;
    users.push_back({account.domain, account.name, account.sid.Text(), account.fullName,
                     account.disabled, account.lockedOut});
  }
  return users;
}

}  // namespace platform
