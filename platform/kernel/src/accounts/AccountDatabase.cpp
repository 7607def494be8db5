/*
 * Builds the table of accounts that lookups by name and by SID search. Load makes it anew on every
 * call: without an accounts file it is the built-in accounts and the host's user, otherwise the
 * file's text goes through a size check and a UTF-8 check to Parse. A file that is there but fails
 * a step gives nullopt with the last error set, never the fallback. The finders return pointers
 * into the table, so these last no longer than the database and its unchanged account list.
 */
#include "accounts/AccountDatabase.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "security/Token.h"
#include "platform/AccountDatabase.h"
#include "platform/DiagnosticSink.h"
#include "platform/PlatformRoot.h"
#include "platform/WinError.h"
#include "platform/WinText.h"

namespace platform::kernel {

namespace {

// Enough for some thousand accounts, and small enough that the checks of a
// whole file against itself stay quick on every call.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

struct BuiltInAccount {
  const wchar_t* sid;
  const wchar_t* domain;
  const wchar_t* name;
  SID_NAME_USE use;
};

constexpr BuiltInAccount kBuiltInAccounts[] = {
    {sids::kEveryone, L"", L"Everyone", SidTypeWellKnownGroup},
    {sids::kInteractive, L"NT AUTHORITY", L"INTERACTIVE", SidTypeWellKnownGroup},
    {sids::kAuthenticatedUsers, L"NT AUTHORITY", L"Authenticated Users", SidTypeWellKnownGroup},
    {sids::kLocalSystem, L"NT AUTHORITY", L"SYSTEM", SidTypeWellKnownGroup},
    {sids::kLocalService, L"NT AUTHORITY", L"LOCAL SERVICE", SidTypeWellKnownGroup},
    {sids::kAdministrators, L"BUILTIN", L"Administrators", SidTypeAlias},
    {sids::kUsers, L"BUILTIN", L"Users", SidTypeAlias},
};

bool SameName(std::wstring_view a, std::wstring_view b) {
  // The lengths are passed because a view, such as the part of a name before its backslash, need
  // not end in a terminator.
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::optional<std::wstring> WidenUtf8(std::string_view text) {
  // Empty text is answered here because a length of 0 from the conversion below means invalid
  // UTF-8.
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, LPWSTR{}, 0);
  if (length == 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
  return wide;
}

// The computer name that local accounts carry as their domain.
std::wstring HostDomain() {
  char host[256] = {};
  // The last byte stays out of the call's reach and keeps its zero, so the loop below finds an end
  // even when a long name is cut off without one.
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return L"LOCALHOST";
  std::wstring domain;
  // Stops at the first dot and raises ASCII letters only: "build-01.example" becomes "BUILD-01".
  for (const char* c = host; *c != '\0' && *c != '.'; ++c) {
    domain += static_cast<wchar_t>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
  }
  return domain;
}

// The host's entry of the process's user; nullopt for root, which is the
// built-in SYSTEM, and for a uid without an entry.
std::optional<Account> HostAccount() {
  const uid_t uid = getuid();
  if (uid == 0) return std::nullopt;
  char buffer[16384];
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  const auto name = WidenUtf8(entry.pw_name);
  const std::string_view comment = entry.pw_gecos != nullptr ? entry.pw_gecos : "";
  // The full name is the part before the first comma: "Test User,Room 4" gives "Test User".
  // Without a comma, find returns npos and substr keeps the whole text.
  const auto fullName = WidenUtf8(comment.substr(0, comment.find(',')));
  if (!name || name->empty() || !fullName) return std::nullopt;
  return Account{SidTypeUser, HostDomain(), *name, Token::HostUser(), *fullName, {}};
}

std::optional<AccountDatabase> Reject(const std::string& path, std::size_t line,
                                      const char* reason) {
  std::string text = path + ": ";
  if (line != 0) text += "line " + std::to_string(line) + ": ";
  WriteDebugOutput(text + reason + "\n");
  SetLastError(ERROR_INTERNAL_DB_CORRUPTION);
  return std::nullopt;
}

// The file's bytes up to one more than the limit; nullopt with the last
// error set when it cannot be read.
std::optional<std::string> ReadBounded(int descriptor) {
  std::string bytes;
  char chunk[4096];
  // At exactly 65536 bytes the loop still reads once more; that tells a file that just fits from a
  // longer one, which Load then refuses by its size.
  while (bytes.size() <= kMaxFileBytes) {
    const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      SetLastError(Win32ErrorFromErrno(errno));
      return std::nullopt;
    }
    if (count == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(count));
  }
  return bytes;
}

}  // namespace

AccountDatabase AccountDatabase::BuiltIn() {
  AccountDatabase database;
  for (const BuiltInAccount& account : kBuiltInAccounts) {
    database.accounts_.push_back(
        {account.use, account.domain, account.name, *Sid::Parse(account.sid), L"", {}});
  }
  return database;
}

AccountDatabase AccountDatabase::WithHostUser() {
  AccountDatabase database = BuiltIn();
  std::optional<Account> host = HostAccount();
  // The name is compared without a domain, so a host user called "users" in any case is left out
  // instead of doubling a built-in name.
  if (host && database.FindByName(host->name) == nullptr) {
    const Account* users = database.FindByName(L"Users");
    // Groups are kept as indexes, here 6 for Users, because the push_back below may move the
    // accounts and leave the pointer dangling.
    host->groups.push_back(static_cast<std::size_t>(users - database.accounts_.data()));
    database.accounts_.push_back(std::move(*host));
  }
  return database;
}

std::optional<AccountDatabase> AccountDatabase::Load() {
  const std::string path = PlatformRoot() + '/' + kAccountsFile;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    // Only a missing file selects the fallback; one that exists but cannot be opened is an error.
    if (errno == ENOENT) return WithHostUser();
    SetLastError(Win32ErrorFromErrno(errno));
    return std::nullopt;
  }
  const std::optional<std::string> bytes = ReadBounded(descriptor);
  ::close(descriptor);
  if (!bytes) return std::nullopt;
  if (bytes->size() > kMaxFileBytes) return Reject(path, 0, "the file is larger than 64 KiB");
  const std::optional<std::wstring> text = WidenUtf8(*bytes);
  if (!text) return Reject(path, 0, "the file is not UTF-8");
  Fault fault{};
  std::optional<AccountDatabase> database = Parse(*text, fault);
  if (!database) return Reject(path, fault.line, fault.reason);
  return database;
}

const Account* AccountDatabase::FindByName(std::wstring_view name) const {
  std::optional<std::wstring_view> domain;
  // "BUILTIN\Users" is split at its first backslash and must match in both parts. Without a
  // backslash any domain will do and the first account of that name wins, while "\Everyone" asks
  // for an empty domain, which Everyone has.
  if (const std::size_t slash = name.find(L'\\'); slash != std::wstring_view::npos) {
    domain = name.substr(0, slash);
    name.remove_prefix(slash + 1);
  }
  for (const Account& account : accounts_) {
    if (SameName(account.name, name) && (!domain || SameName(account.domain, *domain))) {
      return &account;
    }
  }
  return nullptr;
}

const Account* AccountDatabase::FindBySid(const Sid& sid) const {
  for (const Account& account : accounts_) {
    if (account.sid == sid) return &account;
  }
  return nullptr;
}

}  // namespace platform::kernel
