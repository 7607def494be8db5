/*
 * Sets the token variable in the environment, opens the process token and compares its user and
 * groups with expected SID texts. ReadInformation does the opening and the sized query, and User
 * and Groups turn its buffer into text. Each such read opens the token anew, so the variable must
 * be set before the read and stay set during it. Other tests cover a token for a named user,
 * unusable settings and missing rights.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ProcessToken.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinProcess.h"
#include "platform/WinSecurity.h"
#include "support/ScopedEnvironment.h"
#include "support/SidText.h"

namespace {

using testsupport::SidText;

// One information class of the process token, read with a size query first.
std::vector<BYTE> ReadInformation(TOKEN_INFORMATION_CLASS informationClass) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    ADD_FAILURE() << "OpenProcessToken failed with " << GetLastError();
    return {};
  }
  DWORD length = 0;
  EXPECT_FALSE(GetTokenInformation(token, informationClass, nullptr, 0, &length));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  std::vector<BYTE> buffer(length);
  // A buffer one byte short must fail and still report the full size, since the next call passes
  // the length written here.
  EXPECT_FALSE(GetTokenInformation(token, informationClass, buffer.data(), length - 1, &length));
  EXPECT_TRUE(GetTokenInformation(token, informationClass, buffer.data(), length, &length));
  CloseHandle(token);
  // The structures in the buffer hold pointers into it. Returning the vector keeps its heap block
  // in place, so those pointers stay valid for the caller.
  return buffer;
}

std::wstring User() {
  const std::vector<BYTE> buffer = ReadInformation(TokenUser);
  // The SID lies inside the buffer, so its text is made while the buffer is still alive.
  return buffer.empty() ? L""
                        : SidText(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid);
}

// "<SID>:<attributes in hexadecimal>" per group.
std::vector<std::wstring> Groups() {
  const std::vector<BYTE> buffer = ReadInformation(TokenGroups);
  std::vector<std::wstring> groups;
  if (buffer.empty()) return groups;
  const auto* information = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  for (DWORD i = 0; i < information->GroupCount; ++i) {
    // The colon, at most eight hexadecimal digits and the terminator need 10 of the 16 characters.
    wchar_t attributes[16];
    std::swprintf(attributes, 16, L":%X", information->Groups[i].Attributes);
    groups.push_back(SidText(information->Groups[i].Sid) + attributes);
  }
  return groups;
}

TEST(TokenTest, TheConfiguredTokenIsTheProcessToken) {
  // The groups show three ways to give attributes: none, which yields 7, hexadecimal with 0x, and
  // decimal, where 16 is printed as 10 by the hexadecimal format.
  testsupport::ScopedEnvironment token(
      platform::kTokenVariable,
      "user=S-1-5-21-1-2-3-1001;group=WD;group=S-1-5-5-0-77:0xC0000007;group=BA:16;"
      "privilege=SeCreateGlobalPrivilege");
  EXPECT_EQ(User(), L"S-1-5-21-1-2-3-1001");
  EXPECT_EQ(Groups(), (std::vector<std::wstring>{L"S-1-1-0:7", L"S-1-5-5-0-77:C0000007",
                                                 L"S-1-5-32-544:10"}));
}

TEST(TokenTest, WithoutSettingsTheTokenFollowsTheHostUser) {
  testsupport::ScopedEnvironment token(platform::kTokenVariable, nullptr);
  // The expected values depend on the account that runs the test: root maps to the system SID,
  // while another user's id becomes the last sub-authority. In that case the last group carries
  // the host session id.
  if (getuid() == 0) {
    EXPECT_EQ(User(), L"S-1-5-18");
    EXPECT_EQ(Groups(),
              (std::vector<std::wstring>{L"S-1-5-32-544:F", L"S-1-1-0:7", L"S-1-5-11:7"}));
  } else {
    EXPECT_EQ(User(), L"S-1-5-21-2031655447-1354302713-2807314121-" + std::to_wstring(getuid()));
    EXPECT_EQ(Groups().back(), L"S-1-5-5-0-" + std::to_wstring(getsid(0)) + L":C0000007");
  }
}

TEST(TokenTest, AnInteractiveTokenNamesItsUserWhateverTheProcessRunsAs) {
  testsupport::ScopedEnvironment processToken(platform::kTokenVariable, "user=S-1-5-18");
  PSID alice = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-5-21-1-2-3-1001", &alice));
  HANDLE token = nullptr;
  ASSERT_TRUE(platform::OpenInteractiveToken(alice, TOKEN_QUERY, &token));
  // The SID is freed before the token is queried, so the token must hold its own copy.
  LocalFree(alice);
  // One byte buffer is read as both structures, so it needs the alignment of their pointers.
  alignas(TOKEN_GROUPS) BYTE buffer[256];
  DWORD length = 0;
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &length));
  EXPECT_EQ(SidText(reinterpret_cast<const TOKEN_USER*>(buffer)->User.Sid), L"S-1-5-21-1-2-3-1001");
  ASSERT_TRUE(GetTokenInformation(token, TokenGroups, buffer, sizeof buffer, &length));
  EXPECT_EQ(reinterpret_cast<const TOKEN_GROUPS*>(buffer)->GroupCount, 4u);
  CloseHandle(token);
  // Opening the other token must leave the process token as the environment sets it.
  EXPECT_EQ(User(), L"S-1-5-18");

  // Eight bytes make a complete SID without sub-authorities, so it is the revision 2 that makes it
  // invalid.
  BYTE broken[8] = {2, 0};
  EXPECT_FALSE(platform::OpenInteractiveToken(broken, TOKEN_QUERY, &token));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SID));
}

class BadTokenSettingsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadTokenSettingsTest, LeaveTheProcessWithoutToken) {
  testsupport::ScopedEnvironment token(platform::kTokenVariable, GetParam());
  HANDLE handle = nullptr;
  EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &handle));
  EXPECT_EQ(GetLastError(), ERROR_NO_TOKEN);
}

// In order: no user, two users, a user that is no SID, attributes that are no number, a privilege
// that is not accepted, an unknown key, and an empty entry between two semicolons. One bad entry
// discards the whole setting, even beside a good user.
INSTANTIATE_TEST_SUITE_P(Texts, BadTokenSettingsTest,
                         ::testing::Values("group=WD", "user=S-1-5-18;user=S-1-5-19", "user=nobody",
                                           "user=S-1-5-18;group=WD:zz",
                                           "user=S-1-5-18;privilege=SeDebugPrivilege",
                                           "user=S-1-5-18;colour=blue", "user=S-1-5-18;;group=WD"));

TEST(TokenTest, OnlyTheCallingProcessTokenOpensAndQueriesNeedTheRight) {
  HANDLE parent = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(getppid()));
  // The parent process itself can be opened, so the refusal that follows comes from asking for its
  // token.
  ASSERT_NE(parent, nullptr);
  HANDLE token = nullptr;
  EXPECT_FALSE(OpenProcessToken(parent, TOKEN_QUERY, &token));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(parent);

  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), 0, &token));
  DWORD length = 0;
  // ReadInformation gets ERROR_INSUFFICIENT_BUFFER for this same size query. Here the handle was
  // opened with no rights, and the access check comes first.
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &length));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(token);
}

}  // namespace
