/*
 * Builds the process token and answers which SIDs count as held by it. Current takes the settings
 * text from the environment and has Parse read it, or uses Default when there is none, which
 * derives the token from the host's user and session. The last good token is cached under a mutex
 * together with its text. Callers share it as a pointer to const, so a token in use stays
 * unchanged when the cache moves on to another.
 */
#include "security/Token.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/ProcessToken.h"
#include "platform/WinError.h"
#include "platform/WinSecurity.h"

namespace platform::kernel {

namespace {

constexpr DWORD kDefaultGroupAttributes =
    SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED;
constexpr std::string_view kCreateGlobalPrivilege = "SeCreateGlobalPrivilege";
// The machine part of the local accounts' SIDs: the substitute emulates one
// machine.
constexpr wchar_t kMachineSid[] = L"S-1-5-21-2031655447-1354302713-2807314121";

// The SIDs and numbers of the settings are ASCII.
std::optional<std::wstring> Widen(std::string_view text) {
  std::wstring wide;
  for (char c : text) {
    // The cast matters where char is signed: bytes from 0x80 would be negative there and pass the
    // test.
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    wide += static_cast<wchar_t>(c);
  }
  return wide;
}

std::optional<Sid> ParseSid(std::string_view text) {
  const auto wide = Widen(text);
  return wide ? Sid::Parse(*wide) : std::nullopt;
}

// "<SID>[:<attributes>]".
std::optional<Token::Group> ParseGroup(std::string_view text) {
  // "S-1-1-0:7" gives the group the attributes 7, and without a colon the defaults apply. A colon
  // with nothing behind it fails, because an empty number is refused.
  const std::size_t colon = text.find(':');
  const auto sid = ParseSid(text.substr(0, colon));
  if (!sid) return std::nullopt;
  if (colon == std::string_view::npos) return Token::Group{*sid, kDefaultGroupAttributes};
  const auto attributes = Widen(text.substr(colon + 1));
  const auto value = attributes ? ParseNumber(*attributes) : std::nullopt;
  if (!value) return std::nullopt;
  return Token::Group{*sid, *value};
}

// The result is dereferenced unchecked, so the text must be one that Parse accepts; settings text
// goes through ParseSid instead.
Sid KnownSid(std::wstring_view text) { return *Sid::Parse(text); }

Token::Group KnownGroup(std::wstring_view text, DWORD attributes = kDefaultGroupAttributes) {
  return {KnownSid(text), attributes};
}

}  // namespace

bool Token::Holds(const Sid& sid) const {
  if (sid == user_) return true;
  for (const Group& group : groups_) {
    // Deny-only wins over enabled: a group with both bits does not count.
    const bool counts = (group.attributes & SE_GROUP_ENABLED) != 0 &&
                        (group.attributes & SE_GROUP_USE_FOR_DENY_ONLY) == 0;
    if (counts && group.sid == sid) return true;
  }
  return false;
}

std::optional<Token> Token::Parse(std::string_view settings) {
  std::optional<Sid> user;
  std::vector<Group> groups;
  bool mayCreateGlobalObjects = false;
  while (!settings.empty()) {
    const std::size_t semicolon = settings.find(';');
    const std::string_view entry = settings.substr(0, semicolon);
    // A semicolon at the very end is accepted, but an empty entry between two semicolons fails
    // below for lack of an equals sign.
    settings.remove_prefix(semicolon == std::string_view::npos ? settings.size() : semicolon + 1);

    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = entry.substr(0, equals);
    const std::string_view value = entry.substr(equals + 1);
    // A second user matches no branch and ends in the failing one, while groups may repeat.
    if (key == "user" && !user) {
      user = ParseSid(value);
      if (!user) return std::nullopt;
    } else if (key == "group") {
      const auto group = ParseGroup(value);
      if (!group) return std::nullopt;
      groups.push_back(*group);
    } else if (key == "privilege" && value == kCreateGlobalPrivilege) {
      mayCreateGlobalObjects = true;
    } else {
      return std::nullopt;
    }
  }
  if (!user) return std::nullopt;
  return Token(*user, std::move(groups), mayCreateGlobalObjects);
}

Sid Token::HostUser() {
  const uid_t uid = getuid();
  if (uid == 0) return KnownSid(sids::kLocalSystem);
  // For uid 1000 the SID is the machine part followed by "-1000".
  return KnownSid(std::wstring(kMachineSid) + L'-' + std::to_wstring(uid));
}

Token Token::Default() {
  if (getuid() == 0) {
    return Token(HostUser(),
                 {KnownGroup(sids::kAdministrators, kDefaultGroupAttributes | SE_GROUP_OWNER),
                  KnownGroup(sids::kEveryone), KnownGroup(sids::kAuthenticatedUsers)},
                 true);
  }
  Token token = Interactive(HostUser());
  // The number is the host's session id, so processes of one session that use the default token
  // share their logon SID.
  const std::wstring logon = L"S-1-5-5-0-" + std::to_wstring(getsid(0));
  token.groups_.push_back(KnownGroup(logon, kDefaultGroupAttributes | SE_GROUP_LOGON_ID));
  return token;
}

Token Token::Interactive(Sid user) {
  return Token(user,
               {KnownGroup(sids::kEveryone), KnownGroup(sids::kUsers),
                KnownGroup(sids::kInteractive), KnownGroup(sids::kAuthenticatedUsers)},
               false);
}

std::shared_ptr<const Token> Token::Current() {
  const char* configured = std::getenv(kTokenVariable);
  // An unset variable and an empty one are treated alike. The text is read on every call, so a
  // change takes effect at the next one.
  const std::string settings = configured != nullptr ? configured : "";

  // Parsed once per text: every named object asks. Never destroyed: threads
  // still make named objects while the process's statics go.
  struct Cache {
    std::mutex mutex;
    std::string settings;
    std::shared_ptr<const Token> token;
  };
  static Cache* const cache = new Cache;
  std::lock_guard lock(cache->mutex);
  // The null test is needed for the first call: the cached text starts out empty and would match
  // empty settings without a token behind it.
  if (cache->token == nullptr || settings != cache->settings) {
    std::optional<Token> token = settings.empty() ? Default() : Parse(settings);
    if (!token) {
      // A failed parse leaves the cache as it was. The bad text is parsed again on each call, and
      // going back to the earlier text finds its token still there.
      SetLastError(ERROR_NO_TOKEN);
      return nullptr;
    }
    cache->token = std::make_shared<const Token>(std::move(*token));
    cache->settings = settings;
  }
  return cache->token;
}

}  // namespace platform::kernel
