// The module loaded by the Winlogon host as its GINA: it finds msgina
// beside winlogon.exe and passes Winlogon's calls to it; without a usable
// msgina it stays out of GINA mode and every GINA export answers its
// failure value while the host goes on.
#include <gtest/gtest.h>

#include "credentialprovider/gina/GinaHost.h"
#include "platform/WinWlx.h"

namespace {

using ginatest::GinaHost;

TEST(GinaLoadingTest, TheModulePassesWinlogonsCallsToMsgina) {
  struct Case {
    const char* msgina;
    BOOL startsApplications;
  };
  for (const Case& c : {Case{FAKE_MSGINA, FALSE}, Case{FAKE_MSGINA_FULL, TRUE}}) {
    GinaHost gina(c.msgina);
    ASSERT_TRUE(gina.Loaded());
    DWORD version = 0;
    ASSERT_TRUE(gina.Host().Negotiate(&version)) << c.msgina;
    EXPECT_EQ(version, WLX_VERSION_1_4);
    ASSERT_TRUE(gina.Host().Initialize(reinterpret_cast<HANDLE>(0x10)));
    LPVOID context = gina.Host().Context();
    EXPECT_NE(context, nullptr);

    BOOL secure = FALSE;
    EXPECT_TRUE(gina.Export<PFN_WlxScreenSaverNotify>("WlxScreenSaverNotify")(context, &secure));
    EXPECT_TRUE(secure);
    wchar_t desktop[] = L"Default";
    wchar_t command[] = L"explorer.exe";
    EXPECT_EQ(gina.Export<PFN_WlxStartApplication>("WlxStartApplication")(context, desktop, nullptr,
                                                                          command),
              c.startsApplications)
        << c.msgina;
    // Without msgina's notifications these do nothing, and do not fail.
    gina.Export<PFN_WlxReconnectNotify>("WlxReconnectNotify")(context);
    gina.Export<PFN_WlxDisconnectNotify>("WlxDisconnectNotify")(context);
  }
}

struct FailureCase {
  const char* msgina;
  const char* logged;
};

// The module throws while it loads here; freeing it afterwards cleans up
// the trace it kept for the test's thread.
class GinaFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(GinaFailureTest, WithoutAUsableMsginaTheExportsAnswerTheirFailureValues) {
  const FailureCase& c = GetParam();
  GinaHost gina(c.msgina);
  ASSERT_TRUE(gina.Loaded());
  EXPECT_FALSE(gina.Host().Negotiate());
  EXPECT_FALSE(gina.Host().Initialize(reinterpret_cast<HANDLE>(0x10)));
  HANDLE token = nullptr;
  EXPECT_EQ(gina.Host().LoggedOutSas(&token), WLX_SAS_ACTION_NONE);
  EXPECT_EQ(token, nullptr);
  EXPECT_EQ(gina.Host().LockedSas(), WLX_SAS_ACTION_NONE);
  EXPECT_FALSE(gina.Export<PFN_WlxIsLockOk>("WlxIsLockOk")(nullptr));
  gina.Export<PFN_WlxLogoff>("WlxLogoff")(nullptr);
  const std::string log = gina.Log();
  EXPECT_NE(log.find(c.logged), std::string::npos) << log;
}

// No msgina; one without a required entry point.
INSTANTIATE_TEST_SUITE_P(Msgina, GinaFailureTest,
                         ::testing::Values(FailureCase{"", "LoadLibrary"},
                                           FailureCase{FAKE_MSGINA_INCOMPLETE, "GetProcAddress"}));

}  // namespace
