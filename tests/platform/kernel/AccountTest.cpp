/*
 * Tests name-to-SID and SID-to-name lookups, a user's local groups and the list of local users
 * against an account file written under a temporary platform root. The fixture seeds that file
 * before each of its tests; LookupName, LookupSid and GroupsOf then make the calls and copy the
 * results out, so the tests mostly compare plain values. Some tests overwrite the seeded file with
 * malformed or oversized text and expect the calls to report a corrupt database. The last test
 * seeds nothing and, when run as root, repeats its check in a child process that has given up its
 * privileges.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/AccountDatabase.h"
#include "platform/WinAccounts.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinNetApi.h"
#include "platform/WinSecurity.h"
#include "support/AccountDatabaseFile.h"
#include "support/DiagnosticCapture.h"
#include "support/ScopedPlatformRoot.h"
#include "support/SidText.h"

namespace {

using testsupport::SidText;

// A user line holds kind and flags, domain, name, SID, groups and full name; a group line stops
// after the SID. The text mixes in cases the parser must take: a comment, a blank line, a CRLF
// ending, empty fields for bob, a group declared after the user who names it, a group given with
// its domain and in lower case, and a full name that itself contains a colon.
constexpr char kAccounts[] =
    "# the machine's accounts\n"
    "user:GLIMRA-PC:alice:S-1-5-21-7-8-9-1001:Administrators,Face Users:Alice Liddell\r\n"
    "\n"
    "user,disabled:GLIMRA-PC:bob:S-1-5-21-7-8-9-1002::\n"
    "group:GLIMRA-PC:Face Users:S-1-5-21-7-8-9-1010\n"
    "user,lockedout,disabled:GLIMRA-PC:carol:S-1-5-21-7-8-9-1003:BUILTIN\\users:"
    "Dr. Carol: the second\n";

struct NameLookup {
  std::wstring sid;
  std::wstring domain;
  SID_NAME_USE use;
};

// The size query, a call one unit short of each buffer, and the call that
// fits; the error of the size query when it does not ask for buffers.
std::optional<NameLookup> LookupName(const wchar_t* name, DWORD* error = nullptr) {
  DWORD sidSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUnknown;
  if (LookupAccountNameW(nullptr, name, nullptr, &sidSize, nullptr, &domainSize, &use)) {
    ADD_FAILURE() << "the size query succeeded";
  }
  // Any other error means the name was not resolved, so there are no sizes to go on with.
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    if (error != nullptr) *error = GetLastError();
    return std::nullopt;
  }
  // The SID size counts bytes; the domain size counts characters with the terminator, so GLIMRA-PC
  // asks for 10.
  std::vector<BYTE> sid(sidSize);
  std::vector<wchar_t> domain(domainSize);
  DWORD shortDomain = domainSize - 1;
  // The SID buffer has its full size here, so the refusal comes from the domain alone. For an
  // empty domain the size passed is 0.
  EXPECT_FALSE(
      LookupAccountNameW(nullptr, name, sid.data(), &sidSize, domain.data(), &shortDomain, &use));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The failed call writes back the size it needs, terminator included.
  EXPECT_EQ(shortDomain, domainSize);
  EXPECT_TRUE(
      LookupAccountNameW(nullptr, name, sid.data(), &sidSize, domain.data(), &domainSize, &use));
  EXPECT_EQ(sidSize, GetLengthSid(sid.data()));
  // On success the count leaves the terminator out: 9 for GLIMRA-PC in a buffer of 10.
  EXPECT_EQ(domainSize + 1, domain.size());
  return NameLookup{SidText(sid.data()), domain.data(), use};
}

struct SidLookup {
  std::wstring name;
  std::wstring domain;
  SID_NAME_USE use;
};

// Text that does not convert to a SID returns early and leaves the caller's error as it was; only
// a failed lookup stores one.
std::optional<SidLookup> LookupSid(const wchar_t* text, DWORD* error = nullptr) {
  PSID sid = nullptr;
  if (!ConvertStringSidToSidW(text, &sid)) return std::nullopt;
  DWORD nameSize = 0;
  DWORD domainSize = 0;
  SID_NAME_USE use = SidTypeUnknown;
  // Filled in or left empty, this reaches the single return below, so the SID is freed on both
  // paths.
  std::optional<SidLookup> found;
  if (!LookupAccountSidW(nullptr, sid, nullptr, &nameSize, nullptr, &domainSize, &use) &&
      GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    std::vector<wchar_t> name(nameSize);
    std::vector<wchar_t> domain(domainSize);
    EXPECT_TRUE(
        LookupAccountSidW(nullptr, sid, name.data(), &nameSize, domain.data(), &domainSize, &use));
    EXPECT_EQ(nameSize + 1, name.size());
    found = SidLookup{name.data(), domain.data(), use};
  } else if (error != nullptr) {
    *error = GetLastError();
  }
  // ConvertStringSidToSidW hands its allocation to the caller. The error has been read by now, so
  // this call cannot disturb it.
  LocalFree(sid);
  return found;
}

// The local groups of a user, or the status of the query.
struct LocalGroups {
  NET_API_STATUS status;
  std::vector<std::wstring> names;
  // Counts the groups that exist, which can be more than the names returned when the length is
  // limited.
  DWORD total;
};

// Copies the names into strings before the buffer goes, since the entries point to memory that is
// released with it.
LocalGroups GroupsOf(const wchar_t* user, DWORD preferredLength = MAX_PREFERRED_LENGTH) {
  LPBYTE buffer = nullptr;
  DWORD read = 0;
  LocalGroups groups{};
  groups.status = NetUserGetLocalGroups(nullptr, user, 0, LG_INCLUDE_INDIRECT, &buffer,
                                        preferredLength, &read, &groups.total);
  const auto* entries = reinterpret_cast<const LOCALGROUP_USERS_INFO_0*>(buffer);
  for (DWORD i = 0; i < read; ++i) groups.names.emplace_back(entries[i].lgrui0_name);
  // Failed queries come through here too, so freeing a buffer that is still null has to succeed.
  EXPECT_EQ(NetApiBufferFree(buffer), NERR_Success);
  return groups;
}

class AccountTest : public ::testing::Test {
 protected:
  // The root is a member and so exists before this body runs, which makes its path valid here.
  AccountTest() { testsupport::SeedAccounts(root_.Path(), kAccounts); }

  testsupport::ScopedPlatformRoot root_;
};

TEST_F(AccountTest, NamesGiveTheirSidDomainAndUse) {
  struct Case {
    const wchar_t* name;
    NameLookup expected;
  };
  // The second row shows that domain and name match without regard to case. Administrators, SYSTEM
  // and Everyone have no line of their own in the seeded text.
  const Case cases[] = {
      {L"alice", {L"S-1-5-21-7-8-9-1001", L"GLIMRA-PC", SidTypeUser}},
      {L"glimra-pc\\ALICE", {L"S-1-5-21-7-8-9-1001", L"GLIMRA-PC", SidTypeUser}},
      {L"Face Users", {L"S-1-5-21-7-8-9-1010", L"GLIMRA-PC", SidTypeAlias}},
      {L"Administrators", {L"S-1-5-32-544", L"BUILTIN", SidTypeAlias}},
      {L"NT AUTHORITY\\SYSTEM", {L"S-1-5-18", L"NT AUTHORITY", SidTypeWellKnownGroup}},
      {L"Everyone", {L"S-1-1-0", L"", SidTypeWellKnownGroup}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name);
    const auto found = LookupName(c.name);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sid, c.expected.sid);
    EXPECT_EQ(found->domain, c.expected.domain);
    EXPECT_EQ(found->use, c.expected.use);
  }
}

// A name has to match as a whole: a known name under a foreign domain, or with nothing on one side
// of the backslash, maps to no account.
TEST_F(AccountTest, UnknownNamesAreNotMapped) {
  // Full names are no account names.
  for (const wchar_t* name : {L"", L"Alice Liddell", L"OTHER-PC\\alice", L"\\alice", L"alice\\"}) {
    SCOPED_TRACE(testing::Message() << name);
    DWORD error = 0;
    EXPECT_FALSE(LookupName(name, &error));
    EXPECT_EQ(error, ERROR_NONE_MAPPED);
  }
}

TEST_F(AccountTest, SidsGiveTheirNameDomainAndUse) {
  const auto system = LookupSid(L"S-1-5-18");
  ASSERT_TRUE(system);
  EXPECT_EQ(system->name, L"SYSTEM");
  EXPECT_EQ(system->domain, L"NT AUTHORITY");
  EXPECT_EQ(system->use, SidTypeWellKnownGroup);
  const auto carol = LookupSid(L"S-1-5-21-7-8-9-1003");
  ASSERT_TRUE(carol);
  EXPECT_EQ(carol->name, L"carol");
  EXPECT_EQ(carol->domain, L"GLIMRA-PC");
  EXPECT_EQ(carol->use, SidTypeUser);

  DWORD error = 0;
  // Well formed and with the same prefix as the seeded accounts, but no line carries it.
  EXPECT_FALSE(LookupSid(L"S-1-5-21-7-8-9-1999", &error));
  EXPECT_EQ(error, ERROR_NONE_MAPPED);
  // A SID starts with its revision, which must be 1; the 2 makes this one invalid.
  BYTE invalid[8] = {2, 0};
  DWORD size = 0;
  SID_NAME_USE use{};
  EXPECT_FALSE(LookupAccountSidW(nullptr, invalid, nullptr, &size, nullptr, &size, &use));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SID);
}

TEST_F(AccountTest, OnlyTheLocalSystemIsKnown) {
  DWORD size = 0;
  SID_NAME_USE use{};
  // The account exists locally, so only the server name can cause the refusal.
  EXPECT_FALSE(LookupAccountNameW(L"\\\\server", L"alice", nullptr, &size, nullptr, &size, &use));
  EXPECT_EQ(GetLastError(), RPC_S_SERVER_UNAVAILABLE);
  LPBYTE buffer = nullptr;
  DWORD read = 0;
  EXPECT_EQ(
      NetUserGetLocalGroups(L"server", L"alice", 0, 0, &buffer, MAX_PREFERRED_LENGTH, &read, &size),
      RPC_S_SERVER_UNAVAILABLE);
  EXPECT_EQ(buffer, nullptr);
}

TEST_F(AccountTest, LocalGroupsComeInTheDatabasesOrder) {
  EXPECT_EQ(GroupsOf(L"alice").names,
            (std::vector<std::wstring>{L"Administrators", L"Face Users"}));
  EXPECT_EQ(GroupsOf(L"GLIMRA-PC\\carol").names, std::vector<std::wstring>{L"Users"});
  // A user without groups is a success with an empty list, unlike the names below, which exist as
  // something else or not at all.
  const LocalGroups none = GroupsOf(L"bob");
  EXPECT_EQ(none.status, NERR_Success);
  EXPECT_TRUE(none.names.empty());
  for (const wchar_t* notAUser : {L"Face Users", L"SYSTEM", L"nobody"}) {
    EXPECT_EQ(GroupsOf(notAUser).status, NERR_UserNotFound) << notAUser;
  }
}

TEST_F(AccountTest, APreferredLengthCutsTheGroupsShort) {
  // The first entry: its record and "Administrators" with the terminator.
  const DWORD first = sizeof(LOCALGROUP_USERS_INFO_0) + 15 * sizeof(WCHAR);
  const LocalGroups cut = GroupsOf(L"alice", first);
  EXPECT_EQ(cut.status, ERROR_MORE_DATA);
  EXPECT_EQ(cut.names, std::vector<std::wstring>{L"Administrators"});
  // Both groups are counted although one was returned.
  EXPECT_EQ(cut.total, 2u);
  // One byte less and the first entry no longer fits; it is left out whole, not truncated.
  EXPECT_EQ(GroupsOf(L"alice", first - 1).names.size(), 0u);
}

TEST_F(AccountTest, OnlyLevelZeroIsAnswered) {
  LPBYTE buffer = nullptr;
  DWORD read = 0;
  DWORD total = 0;
  EXPECT_EQ(
      NetUserGetLocalGroups(nullptr, L"alice", 1, 0, &buffer, MAX_PREFERRED_LENGTH, &read, &total),
      ERROR_INVALID_LEVEL);
  // The level is valid here; 2 is not LG_INCLUDE_INDIRECT, the flag with value 1.
  EXPECT_EQ(
      NetUserGetLocalGroups(nullptr, L"alice", 0, 2, &buffer, MAX_PREFERRED_LENGTH, &read, &total),
      ERROR_INVALID_PARAMETER);
}

TEST_F(AccountTest, LocalUsersComeInTheFilesOrderWithTheirFullNamesAndFlags) {
  const auto users = platform::ReadLocalUserAccounts();
  ASSERT_TRUE(users);
  std::vector<std::wstring> rows;
  for (const platform::LocalUserAccount& user : *users) {
    // One string per user lets a single comparison check order, fields and flags. An empty full
    // name shows as two bars in a row, as for bob.
    rows.push_back(user.domain + L"|" + user.name + L"|" + user.sid + L"|" + user.fullName +
                   (user.disabled ? L"|disabled" : L"") + (user.lockedOut ? L"|locked out" : L""));
  }
  EXPECT_EQ(rows, (std::vector<std::wstring>{
                      L"GLIMRA-PC|alice|S-1-5-21-7-8-9-1001|Alice Liddell",
                      L"GLIMRA-PC|bob|S-1-5-21-7-8-9-1002||disabled",
                      L"GLIMRA-PC|carol|S-1-5-21-7-8-9-1003|Dr. Carol: the second|disabled"
                      L"|locked out",
                  }));
}

TEST_F(AccountTest, AFileThatBreaksTheRulesFailsEveryCallAndNamesItsLine) {
  struct Case {
    const char* text;
    // Text the first diagnostic must contain; null marks a file that has to be accepted.
    const char* line;
  };
  // In order: unknown kind, then unknown, repeated and empty flags, flags on a group, too few and
  // too many fields, a comma in a name, an empty domain, a name repeated in another case, a
  // repeated SID, then memberships that are unknown, repeated or not a local group, a group named
  // like a built-in one, and a byte sequence that is not UTF-8. Comment lines count towards the
  // line number.
  const Case cases[] = {
      {"guest:PC:x:S-1-5-21-1-1\n", "line 1:"},
      {"user,admin:PC:u:S-1-5-21-1-1::\n", "line 1:"},
      {"user,disabled,disabled:PC:u:S-1-5-21-1-1::\n", "line 1:"},
      {"user,:PC:u:S-1-5-21-1-1::\n", "line 1:"},
      {"group,disabled:PC:x:S-1-5-21-1-1\n", "line 1:"},
      {"# comment\nuser:PC:x:S-1-5-21-1-1:\n", "line 2:"},
      {"group:PC:x:S-1-5-21-1-1:extra\n", "line 1:"},
      {"group:PC:a,b:S-1-5-21-1-1\n", "line 1:"},
      {"group::x:S-1-5-21-1-1\n", "line 1:"},
      {"group:PC:x:S-1-5-21-1-1\ngroup:PC:X:S-1-5-21-1-2\n", "line 2:"},
      {"group:PC:x:S-1-5-21-1-1\ngroup:PC:y:S-1-5-21-1-1\n", "line 2:"},
      {"user:PC:u:S-1-5-21-1-1:Users,Nobody:\n", "line 1:"},
      {"user:PC:u:S-1-5-21-1-1:Users,users:\n", "line 1:"},
      {"user:PC:u:S-1-5-21-1-1:SYSTEM:\n", "line 1:"},
      {"user:PC:u:S-1-5-21-1-1::\nuser:PC:v:S-1-5-21-1-2:u:\n", "line 2:"},
      {"group:PC:Users:S-1-5-21-1-1\n", "line 1:"},
      {"user:PC:u:S-1-5-21-1-1::\xC3\x28\n", "not UTF-8"},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testsupport::SeedAccounts(root_.Path(), c.text);
    // Created anew for each case, so the count below starts from zero.
    testsupport::DiagnosticCapture diagnostics;
    DWORD error = 0;
    if (c.line == nullptr) {
      EXPECT_TRUE(LookupName(L"SYSTEM", &error));
      continue;
    }
    // SYSTEM does not depend on the file, yet it fails too: one bad line refuses the whole
    // database.
    EXPECT_FALSE(LookupName(L"SYSTEM", &error));
    EXPECT_EQ(error, ERROR_INTERNAL_DB_CORRUPTION);
    EXPECT_FALSE(platform::ReadLocalUserAccounts());
    EXPECT_EQ(GroupsOf(L"u").status, ERROR_INTERNAL_DB_CORRUPTION);
    // One message for each of the three calls. LookupName adds just one because it stops after its
    // size query.
    ASSERT_EQ(diagnostics.debugOutput.size(), 3u);
    EXPECT_NE(diagnostics.debugOutput[0].find(c.line), std::string::npos)
        << diagnostics.debugOutput[0];
  }
}

TEST_F(AccountTest, AFileLargerThan64KiBIsRefused) {
  // Holds nothing but comments, so only the size can be at fault. Each line has 42 bytes; the loop
  // ends after 1561 of them, at 65562 bytes against a limit of 65536.
  std::string text;
  while (text.size() <= 64 * 1024) text += "# padding padding padding padding padding\n";
  testsupport::SeedAccounts(root_.Path(), text);
  DWORD error = 0;
  EXPECT_FALSE(LookupName(L"SYSTEM", &error));
  EXPECT_EQ(error, ERROR_INTERNAL_DB_CORRUPTION);
}

// What is wrong with the database without a file for the process's user,
// as a text; empty when nothing is. Free of assertions, for a child process.
std::string HostUserFault() {
  const auto users = platform::ReadLocalUserAccounts();
  if (!users) return "no users";
  const passwd* entry = getpwuid(getuid());
  // Root, or a user id without a passwd entry, must give an empty list rather than an invented
  // user.
  if (getuid() == 0 || entry == nullptr) return users->empty() ? "" : "users without a host user";
  // The user id is the last part of the SID, so id 1000 ends in -1000.
  const std::wstring sid =
      L"S-1-5-21-2031655447-1354302713-2807314121-" + std::to_wstring(getuid());
  if (users->size() != 1 || users->front().sid != sid) return "not the host user";
  BYTE found[SECURITY_MAX_SID_SIZE];
  DWORD sidSize = sizeof found;
  wchar_t domain[256];
  DWORD domainSize = 256;
  SID_NAME_USE use{};
  if (!LookupAccountNameW(nullptr, users->front().name.c_str(), found, &sidSize, domain,
                          &domainSize, &use) ||
      SidText(found) != sid || use != SidTypeUser) {
    return "the name is not found";
  }
  LPBYTE groups = nullptr;
  DWORD read = 0;
  DWORD total = 0;
  const NET_API_STATUS status = NetUserGetLocalGroups(nullptr, users->front().name.c_str(), 0, 0,
                                                      &groups, MAX_PREFERRED_LENGTH, &read, &total);
  // The status and count are tested first, so the entry is read only when there is one.
  const bool inUsers =
      status == NERR_Success && read == 1 &&
      std::wstring(reinterpret_cast<LOCALGROUP_USERS_INFO_0*>(groups)->lgrui0_name) == L"Users";
  NetApiBufferFree(groups);
  return inUsers ? "" : "not in Users";
}

TEST(AccountDefaultsTest, WithoutAFileTheHostUserIsALocalUser) {
  testsupport::ScopedPlatformRoot root;
  EXPECT_EQ(HostUserFault(), "");
  if (getuid() != 0) return;
  // Root is the built-in SYSTEM; a user's entry is looked at as nobody.
  std::filesystem::permissions(root.Path(), std::filesystem::perms::others_exec,
                               std::filesystem::perm_options::add);
  // The groups and group id are dropped before the user id, because afterwards the process may no
  // longer change them. Exit code 2 means the drop failed and 1 that a fault was found, whose text
  // goes to stderr, which must stay empty. _Exit skips destructors, so the child does not clean up
  // the root the parent still owns.
  EXPECT_EXIT(
      {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(2);
        const std::string fault = HostUserFault();
        std::fputs(fault.c_str(), stderr);
        std::_Exit(fault.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
