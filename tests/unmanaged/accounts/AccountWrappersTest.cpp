/*
 * Seeds an account database into the test's own platform root and checks that look-ups by name, by
 * SID and by logged-on token, group membership and the local user query read the same records
 * back. The fixture's constructor writes the records before each test body runs, and failing calls
 * go through the inherited ExpectFailures, which also compares the trace and the log record. The
 * query leaves COM initialised on the thread that ran it, so the test that observes apartments
 * uses fresh threads. The display name test needs no database and has no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unmanaged/WrapperFailureTest.h"
#include "unmanaged/accounts/NewThread.h"
#include "platform/ProcessToken.h"
#include "platform/WinCom.h"
#include "platform/WinError.h"
#include "support/AccountDatabaseFile.h"
#include "support/ScopedEnvironment.h"
#include "unmanaged/accounts/WMIUserAccount.h"
#include "unmanaged/accounts/WinAccount.h"

namespace {

using namespace zandrel;

// A user record holds domain, name, SID, comma-separated groups and full name; a group record ends
// after its SID. The order is deliberately not alphabetical, with a group between two users,
// because the query test expects zoe, alice, bob in just this order. The record of bob leaves
// groups and full name empty, which covers the case of no membership.
constexpr char kAccounts[] =
    "user:GLIMRA-PC:zoe:S-1-5-21-7-8-9-1005:Users:Zoe\n"
    "group:GLIMRA-PC:Face Users:S-1-5-21-7-8-9-1010\n"
    "user:GLIMRA-PC:alice:S-1-5-21-7-8-9-1001:Administrators,Face Users:Alice Liddell\n"
    "user:GLIMRA-PC:bob:S-1-5-21-7-8-9-1002::\n";

// These expected values must agree with the records in kAccounts. The last argument is the same 1
// that the query reports as sidType for alice.
const WinAccount kAlice(L"GLIMRA-PC", L"alice", L"S-1-5-21-7-8-9-1001", 1);
const WinAccount kBob(L"GLIMRA-PC", L"bob", L"S-1-5-21-7-8-9-1002", 1);

class AccountWrappersTest : public testsupport::WrapperFailureTest {
 protected:
  // The base class has already constructed root_ when this body runs, so the folder's path is
  // known. Each test has a root of its own, so a test may seed other records without disturbing
  // the rest.
  AccountWrappersTest() { testsupport::SeedAccounts(root_.Path(), kAccounts); }
};

using accountstest::OnNewThread;

TEST_F(AccountWrappersTest, NamesGiveTheAccountAndKeepTheNameAsPassed) {
  struct Case {
    const wchar_t* name;
    WinAccount expected;
  };
  // Account names match without regard to case. For "glimra-pc\ALICE" the result keeps that text
  // as its name, but takes the domain "GLIMRA-PC" and the SID from the record. The Administrators
  // group is found although kAccounts has no record for it.
  const Case cases[] = {
      {L"alice", kAlice},
      {L"glimra-pc\\ALICE", {L"GLIMRA-PC", L"glimra-pc\\ALICE", L"S-1-5-21-7-8-9-1001", 1}},
      {L"Administrators", {L"BUILTIN", L"Administrators", L"S-1-5-32-544", 4}},
      // Only a full name: found among the local users, named by the account.
      {L"Alice Liddell", kAlice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name);
    EXPECT_EQ(WinAccount::LookupName(c.name), c.expected);
  }
}

TEST_F(AccountWrappersTest, OnlyAFullNameRunsTheQuery) {
  // The query initialises COM for the thread as a single-threaded apartment.
  OnNewThread([] {
    // An empty name is refused before the query could run, so the thread is still outside any
    // apartment.
    EXPECT_THROW(WinAccount::LookupName(L""), ObjectNotFoundException);
    // S_OK means this is the thread's first initialisation; an earlier multi-threaded one would
    // give S_FALSE and an earlier single-threaded one RPC_E_CHANGED_MODE.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  });
  OnNewThread([] {
    EXPECT_EQ(WinAccount::LookupName(L"Alice Liddell"), kAlice);
    // This call fails and so takes no reference on the apartment, which is why no CoUninitialize
    // follows here.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  });
}

TEST_F(AccountWrappersTest, SidsGiveTheAccount) {
  // SYSTEM has no record in kAccounts, so well-known SIDs resolve without being seeded.
  EXPECT_EQ(WinAccount::LookupSid(L"S-1-5-18"),
            WinAccount(L"NT AUTHORITY", L"SYSTEM", L"S-1-5-18", 5));
  EXPECT_EQ(WinAccount::LookupSid(L"S-1-5-21-7-8-9-1002"), kBob);
  // The token variable decides who is logged on. It names only alice's SID, so domain and name in
  // the result must come from the account database.
  testsupport::ScopedEnvironment token(platform::kTokenVariable,
                                       "user=S-1-5-21-7-8-9-1001;group=WD");
  EXPECT_EQ(WinAccount::GetLoggedOnAccount(), kAlice);
}

TEST_F(AccountWrappersTest, GroupsAreTheUsersLocalGroupsInOrder) {
  // The record lists bare group names; the result completes each one with domain and SID,
  // Administrators from BUILTIN and Face Users from its own record, in the order alice's record
  // names them.
  EXPECT_EQ(WinAccount::GetMembershipGroups(kAlice),
            (std::vector<WinAccount>{{L"BUILTIN", L"Administrators", L"S-1-5-32-544", 4},
                                     {L"GLIMRA-PC", L"Face Users", L"S-1-5-21-7-8-9-1010", 4}}));
  EXPECT_TRUE(WinAccount::GetMembershipGroups(kBob).empty());
  EXPECT_TRUE(WinAccount::IsMemberOf(kAlice, L"S-1-5-32-544"));
  EXPECT_TRUE(WinAccount::IsMemberOf(kAlice, L"S-1-5-21-7-8-9-1010"));
  // S-1-5-32-545 is the Users group, which alice's record does not list: membership comes from the
  // listed groups alone and is not implied for every user.
  EXPECT_FALSE(WinAccount::IsMemberOf(kAlice, L"S-1-5-32-545"));
  EXPECT_FALSE(WinAccount::IsMemberOf(kBob, L"S-1-5-32-544"));
}

// The last number of each row counts the throw site and the catch-alls passed on the way out. A
// text that is no SID ends with 2 entries, while a well-formed SID without an account passes one
// catch-all more and ends with 3. The full name "alice liddell" fails because full names, unlike
// account names, are compared with case.
TEST_F(AccountWrappersTest, FailuresOfTheLookUps) {
  // The first byte of a SID is its revision, which must be 1; the 2 makes this one invalid. Eight
  // bytes are the size of a SID without sub-authorities.
  BYTE invalidSid[8] = {2, 0};
  ExpectFailures({
      {"an empty name",
       [] { WinAccount::LookupName(L""); },
       {"zandrel::WinAccount::LookupName", "WinAccount.cpp", "ObjectNotFoundException",
        "MsgId = Exception::WinAccountNotFoundByName, ${NotFoundObject} = ", 2}},
      {"a name that is neither an account nor a full name, in that case",
       [] { WinAccount::LookupName(L"alice liddell"); },
       {"zandrel::WinAccount::LookupName", "WinAccount.cpp", "ObjectNotFoundException",
        "MsgId = Exception::WinAccountNotFoundByName, ${NotFoundObject} = alice liddell", 2}},
      {"a text that is no SID",
       [] { WinAccount::LookupSid(L"S-1-x"); },
       {"zandrel::WinAccount::LookupSid", "WinAccount.cpp", "ObjectNotFoundException",
        "MsgId = Exception::WinAccountNotFoundBySID, ${NotFoundObject} = S-1-x", 2}},
      {"a SID without an account",
       [] { WinAccount::LookupSid(L"S-1-5-21-7-8-9-1999"); },
       {"zandrel::WinAccount::LookupSid", "WinAccount.cpp", "ObjectNotFoundException",
        "MsgId = Exception::WinAccountNotFoundBySID, ${NotFoundObject} = S-1-5-21-7-8-9-1999", 3}},
      {"an invalid SID",
       [&] { WinAccount::LookupSid(PSID(invalidSid)); },
       {"zandrel::WinAccount::LookupSid", "WinAccount.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::1337, ${ErrorCode} = 1337, ${Function} = "
        "ConvertSidToStringSid, ${ErrorDescription} = The security ID structure is invalid.\r\n",
        2}},
      {"the groups of a name that is no user",
       [] {
         // The account is built by hand, so no look-up can fail first and the error comes from the
         // group call itself.
         WinAccount::GetMembershipGroups(WinAccount(L"BUILTIN", L"Users", L"S-1-5-32-545", 4));
       },
       {"zandrel::WinAccount::GetMembershipGroups", "WinAccount.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::2221, ${ErrorCode} = 2221, ${Function} = "
        "NetUserGetLocalGroups, ${ErrorDescription} = The user name could not be found.\r\n",
        2}},
  });
}

TEST_F(AccountWrappersTest, ADatabaseThatCannotBeReadFailsTheLookUpsAndTheQuery) {
  // This record stops after the name, without a SID or the fields after it, so reading the
  // database fails.
  testsupport::SeedAccounts(root_.Path(), "user:GLIMRA-PC:alice\n");
  // The expected text is put together as corrupt, function name and description, so that the rows
  // differ only in the function that is reported.
  const std::string corrupt =
      "MsgId = Exception::Win32APIError::1358, ${ErrorCode} = 1358, ${Function} = ";
  const std::string description =
      ", ${ErrorDescription} = Unable to complete the requested operation because of either a "
      "catastrophic media failure or a data structure corruption on the disk.\r\n";
  // Even S-1-5-18, which needs no record when the database is readable, fails here. The query
  // reports a code of its own instead of 1358, printed as a signed number.
  ExpectFailures({
      {"a name",
       [] { WinAccount::LookupName(L"alice"); },
       {"zandrel::WinAccount::LookupName", "WinAccount.cpp", "WinAPIException",
        corrupt + "LookupAccountName" + description, 2}},
      {"a SID",
       [] { WinAccount::LookupSid(L"S-1-5-18"); },
       {"zandrel::WinAccount::LookupSid", "WinAccount.cpp", "WinAPIException",
        corrupt + "LookupAccountSid" + description, 3}},
      {"the query",
       [] {
         std::vector<WMIUserAccount> accounts;
         ExecWMIQueryOnLocalSystem(accounts);
       },
       {"zandrel::ExecWMIQueryOnLocalSystem", "WMIUserAccount.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::-2147217404, ${ErrorCode} = -2147217404, ${Function} = "
        "CLSID_WbemAdministrativeLocator::[\"root\\cimv2\"]::ExecQuery(..), "
        "${ErrorDescription} = Error description is not available.\n",
        2}},
  });
}

TEST_F(AccountWrappersTest, TheQueryAppendsTheLocalUsersInTheirOrder) {
  // The one default entry shows that the query appends: 1 entry already there and 3 local users
  // make 4, and the group record adds none.
  std::vector<WMIUserAccount> accounts(1);
  ExecWMIQueryOnLocalSystem(accounts);
  ASSERT_EQ(accounts.size(), 4u);
  EXPECT_EQ(accounts[1].name, L"zoe");
  EXPECT_EQ(accounts[2].name, L"alice");
  EXPECT_EQ(accounts[3].name, L"bob");

  const WMIUserAccount& alice = accounts[2];
  EXPECT_EQ(alice.accountType, 512u);
  EXPECT_EQ(alice.caption, L"GLIMRA-PC\\alice");
  // A seeded record has no field for a description or an install date, so both texts are empty.
  EXPECT_EQ(alice.description, L"");
  // The flags keep COM's VARIANT_BOOL values, 0 for false and -1 for true, so a comparison with 1
  // would miss a true one.
  EXPECT_EQ(alice.disabled, 0);
  EXPECT_EQ(alice.domain, L"GLIMRA-PC");
  EXPECT_EQ(alice.fullName, L"Alice Liddell");
  EXPECT_EQ(alice.installDate, L"");
  EXPECT_EQ(alice.localAccount, -1);
  EXPECT_EQ(alice.lockout, 0);
  EXPECT_EQ(alice.passwordChangeable, -1);
  EXPECT_EQ(alice.passwordExpires, 0);
  EXPECT_EQ(alice.passwordRequired, -1);
  EXPECT_EQ(alice.sid, L"S-1-5-21-7-8-9-1001");
  EXPECT_EQ(alice.sidType, 1u);
  EXPECT_EQ(alice.status, L"OK");
}

TEST(WMIUserAccountTest, TheDisplayNameAddsTheNameToADifferentFullName) {
  struct Case {
    const wchar_t* fullName;
    const wchar_t* name;
    const wchar_t* expected;
  };
  // The account name is put in brackets after a full name that is neither empty nor equal to it;
  // in the other cases the name stands alone, without brackets.
  const Case cases[] = {
      {L"Alice Liddell", L"alice", L"Alice Liddell (alice)"},
      {L"", L"alice", L"alice"},
      {L"alice", L"alice", L"alice"},
      {L"Alice", L"alice", L"Alice (alice)"},  // the comparison is exact
  };
  for (const Case& c : cases) {
    WMIUserAccount account;
    account.fullName = c.fullName;
    account.name = c.name;
    EXPECT_EQ(account.DisplayName(), c.expected) << c.fullName;
  }
}

}  // namespace
