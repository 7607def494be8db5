// The text of the account database's file (platform/AccountDatabase.h).
#include <algorithm>
#include <limits>
#include <optional>

#include "accounts/AccountDatabase.h"

namespace platform::kernel {

namespace {

// The fields between `separator`s; the last of `maxFields` takes the rest.
std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator,
                                     std::size_t maxFields) {
  std::vector<std::wstring_view> fields;
  // The loop stops one short of the limit, so with a limit of 2 "a:b:c" gives "a" and "b:c", and a
  // limit of SIZE_MAX splits at each separator.
  while (fields.size() + 1 < maxFields) {
    const std::size_t end = text.find(separator);
    if (end == std::wstring_view::npos) break;
    fields.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // Pushed even when empty, so the result has at least one field and ParseKind may call front() on
  // it. "user," gives "user" and "", and the empty word is then refused as a flag.
  fields.push_back(text);
  return fields;
}

bool IsValidName(std::wstring_view name) {
  // The set holds ':' and ',', which separate the fields of a line and the names in a group list.
  // A group named with a ',' could not be listed by a user.
  constexpr std::wstring_view kForbidden = L"\"/\\[]:;|=,+*?<>";
  return !name.empty() && std::ranges::none_of(name, [&](wchar_t c) {
    return c < 0x20 || c == 0x7F || kForbidden.find(c) != std::wstring_view::npos;
  });
}

// The kind field: "group", or "user" with its flags, each after a ",".
struct Kind {
  bool isUser = false;
  bool disabled = false;
  bool lockedOut = false;
};

std::optional<Kind> ParseKind(std::wstring_view field) {
  if (field == L"group") return Kind{};
  const std::vector<std::wstring_view> words =
      Split(field, L',', std::numeric_limits<std::size_t>::max());
  if (words.front() != L"user") return std::nullopt;
  Kind kind{true};
  for (std::size_t i = 1; i < words.size(); ++i) {
    bool* flag = words[i] == L"disabled"    ? &kind.disabled
                 : words[i] == L"lockedout" ? &kind.lockedOut
                                            : nullptr;
    // A flag already set is refused as well as an unknown one: "user,disabled,disabled" is an
    // error, while "user,lockedout,disabled" is fine, as order does not matter.
    if (flag == nullptr || *flag) return std::nullopt;
    *flag = true;
  }
  return kind;
}

// A user line holds kind, domain, name, SID, local groups and full name. The full name comes last,
// so it may hold ':' itself. A group line ends with the SID.
constexpr std::size_t kUserFields = 6;
constexpr std::size_t kGroupFields = 4;

}  // namespace

std::optional<AccountDatabase> AccountDatabase::Parse(std::wstring_view text, Fault& fault) {
  // The built-in accounts are in the list before the first line is read, so they take part in the
  // duplicate check and in the lookup of groups.
  AccountDatabase database = BuiltIn();
  // A user's local groups are resolved once every group line is known.
  struct Memberships {
    // An index rather than a pointer, since accounts_ may move its elements as later lines are
    // added.
    std::size_t account;
    std::size_t line;
    // A view into the text given to Parse, which outlives this list.
    std::wstring_view groups;
  };
  std::vector<Memberships> memberships;
  const auto reject = [&fault](std::size_t line, const char* reason) {
    fault = {line, reason};
    return std::nullopt;
  };

  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    ++number;
    // Without a further newline, find gives npos and min turns it into the text's size. The last
    // line then needs no newline, and start moves past the end and stops the loop.
    const std::size_t end = std::min(text.find(L'\n', start), text.size());
    std::wstring_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with(L'\r')) line.remove_suffix(1);
    if (line.empty() || line.starts_with(L'#')) continue;

    // The kind is read before the line is split because it decides how many fields to expect. A
    // line without ':' is taken whole as its kind.
    const std::optional<Kind> kind = ParseKind(line.substr(0, line.find(L':')));
    if (!kind) {
      return reject(number, "the kind is neither user (with known flags, once each) nor group");
    }
    const bool isUser = kind->isUser;
    const std::size_t fieldCount = isUser ? kUserFields : kGroupFields;
    const std::vector<std::wstring_view> fields = Split(line, L':', fieldCount);
    if (fields.size() != fieldCount) return reject(number, "fields are missing");
    const std::wstring_view domain = fields[1];
    const std::wstring_view name = fields[2];
    if (!IsValidName(domain) || !IsValidName(name)) {
      return reject(number, "the domain or the name is empty or holds a character it may not");
    }
    const std::optional<Sid> sid = Sid::Parse(fields[3]);
    if (!sid) return reject(number, "the SID is not valid");
    // The name is compared without its domain, so two accounts in different domains may not share
    // one.
    if (database.FindByName(name) != nullptr || database.FindBySid(*sid) != nullptr) {
      return reject(number, "another account has the name or the SID");
    }
    // The size before the push_back below is the index this account is about to get.
    if (isUser) memberships.push_back({database.accounts_.size(), number, fields[4]});
    database.accounts_.push_back({isUser ? SidTypeUser : SidTypeAlias,
                                  std::wstring(domain),
                                  std::wstring(name),
                                  *sid,
                                  isUser ? std::wstring(fields[5]) : std::wstring(),
                                  {},
                                  kind->disabled,
                                  kind->lockedOut});
  }

  for (const Memberships& user : memberships) {
    // Split would give one empty name for an empty list, and that would be looked up as a group.
    if (user.groups.empty()) continue;
    for (const std::wstring_view groupName :
         Split(user.groups, L',', std::numeric_limits<std::size_t>::max())) {
      const Account* group = database.FindByName(groupName);
      if (group == nullptr || group->use != SidTypeAlias) {
        return reject(user.line, "a local group is unknown");
      }
      std::vector<std::size_t>& groups = database.accounts_[user.account].groups;
      // The pointer's distance from the first account is its index. It stays right because
      // accounts_ no longer grows in this loop.
      const auto index = static_cast<std::size_t>(group - database.accounts_.data());
      if (std::ranges::find(groups, index) != groups.end()) {
        return reject(user.line, "a local group is listed twice");
      }
      groups.push_back(index);
    }
  }
  return database;
}

}  // namespace platform::kernel
