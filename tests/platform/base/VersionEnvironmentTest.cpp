/*
 * Checks where the reported Windows version comes from. A version set by a test comes first, then
 * a well-formed text in the environment variable, then the default of 6.1.7601. Each check asks
 * through GetVersionExW, whose structure must carry its own size before the call.
 */
#include <gtest/gtest.h>

#include "platform/Environment.h"
#include "platform/WinVersion.h"
#include "support/ScopedEnvironment.h"

namespace {

TEST(VersionEnvironmentTest, TheEnvironmentChoosesTheProcessVersion) {
  // A null text stands for an unset variable. Two numbers are enough, and a missing build counts
  // as 0, so "10.0" gives 10.0.0. A malformed text is dropped as a whole: "5.x" does not keep its
  // 5.
  struct Case {
    const char* text;
    DWORD major, minor, build;
    const wchar_t* servicePack;
  } const cases[] = {
      {nullptr, 6, 1, 7601, L"Service Pack 1"},
      {"5.1.2600", 5, 1, 2600, L""},
      {"10.0", 10, 0, 0, L""},
      // Malformed texts leave the default.
      {"", 6, 1, 7601, L"Service Pack 1"},
      {"5", 6, 1, 7601, L"Service Pack 1"},
      {"5.1.", 6, 1, 7601, L"Service Pack 1"},
      {"5.1.2600.1", 6, 1, 7601, L"Service Pack 1"},
      {"5.x", 6, 1, 7601, L"Service Pack 1"},
      {"-5.1", 6, 1, 7601, L"Service Pack 1"},
      {"5.1.123456", 6, 1, 7601, L"Service Pack 1"},
  };
  for (const Case& c : cases) {
    testsupport::ScopedEnvironment version(platform::kWindowsVersionVariable, c.text);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExW(&info));
    const char* shown = c.text != nullptr ? c.text : "(unset)";
    EXPECT_EQ(info.dwMajorVersion, c.major) << shown;
    EXPECT_EQ(info.dwMinorVersion, c.minor) << shown;
    EXPECT_EQ(info.dwBuildNumber, c.build) << shown;
    EXPECT_STREQ(info.szCSDVersion, c.servicePack) << shown;
  }
}

TEST(VersionEnvironmentTest, ATestsChoiceWinsUntilItIsUndone) {
  testsupport::ScopedEnvironment version(platform::kWindowsVersionVariable, "5.1.2600");
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  // Any version can be chosen, the default one too.
  for (const platform::WindowsVersion& chosen :
       {platform::WindowsVersion{6, 0, 6002, 2, L"Service Pack 2"}, platform::WindowsVersion{}}) {
    platform::SetWindowsVersion(chosen);
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, chosen.major);
    EXPECT_EQ(info.dwBuildNumber, chosen.build);
  }
  // Undoing the choice uncovers the variable, which is still set, so the major version is its 5
  // and not the default's 6.
  platform::ResetWindowsVersion();
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 5u);
}

}  // namespace
