// The substitute dispatch table that msgina gets from the module: each call
// reaches Winlogon through the interceptor of its handle, the five without
// a handle through the smallest registered one; an unknown handle is logged
// and answered with the failure value.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "credentialprovider/gina/GinaHost.h"
#include "msgina/FakeMsginaSwitches.h"
#include "msgina/Session.h"
#include "hosts/DispatchRecorder.h"
#include "support/ScopedEnvironment.h"

namespace {

using ginatest::GinaHost;
using hosts::DispatchCall;
using hosts::DispatchRecorder;

HANDLE Handle(ULONG_PTR value) { return reinterpret_cast<HANDLE>(value); }

// A pointer argument that only its value identifies: Winlogon's recorder
// never follows it.
template <typename Pointer>
Pointer Fake(ULONG_PTR value) {
  return reinterpret_cast<Pointer>(value);
}

// A Winlogon table that tells which Winlogon WlxDisconnect reached.
BOOL DisconnectOfTheSecondWinlogon() {
  DispatchRecorder::Instance().Record({"WlxDisconnect of the second Winlogon", nullptr, {}, {}});
  return TRUE;
}

class DispatchInterceptorTest : public ::testing::Test {
 protected:
  // What msgina was given for the context the host holds now.
  const WLX_DISPATCH_VERSION_1_4& MsginaTable() {
    return *static_cast<msgina::Session*>(gina_.Host().Context())->winlogon;
  }

  std::vector<std::string> Functions() {
    std::vector<std::string> functions;
    for (const DispatchCall& call : DispatchRecorder::Instance().Calls()) {
      functions.push_back(call.function);
    }
    return functions;
  }

  GinaHost gina_{FAKE_MSGINA};
};

// Each entry of the table msgina is given reaches the Winlogon function of
// its name once, under the handle it was called with (none for the five
// that take none) and with its arguments as given. A smaller handle is
// registered too, so that a call that lost its handle shows. The dialog
// functions get an owner that is no window, so that Winlogon's dialog ends
// at once.
TEST_F(DispatchInterceptorTest, EachEntryReachesTheWinlogonFunctionOfItsName) {
  ASSERT_TRUE(gina_.Loaded());
  ASSERT_TRUE(gina_.Host().Initialize(Handle(4)));
  const HANDLE wlx = Handle(8);
  ASSERT_TRUE(gina_.Host().Initialize(wlx));
  const WLX_DISPATCH_VERSION_1_4& table = MsginaTable();
  EXPECT_NE(&table, DispatchRecorder::Instance().Table());

  const HWND notAWindow = Fake<HWND>(0x7001);
  const LPWSTR templateName = MAKEINTRESOURCEW(1600);
  ULONG_PTR option = 7;
  const auto optionAddress = reinterpret_cast<ULONG_PTR>(&option);
  const struct {
    const char* function;
    std::function<void()> call;
    HANDLE wlx;
    std::vector<ULONG_PTR> arguments;
  } cases[] = {
      {"WlxUseCtrlAltDel", [&] { table.WlxUseCtrlAltDel(wlx); }, wlx, {}},
      {"WlxSetContextPointer", [&] { table.WlxSetContextPointer(wlx, Fake<LPVOID>(11)); }, wlx, {11}},
      {"WlxSasNotify", [&] { table.WlxSasNotify(wlx, 12); }, wlx, {12}},
      {"WlxSetTimeout", [&] { table.WlxSetTimeout(wlx, 13); }, wlx, {13}},
      {"WlxAssignShellProtection",
       [&] { table.WlxAssignShellProtection(wlx, Fake<HANDLE>(14), Fake<HANDLE>(15), Fake<HANDLE>(16)); },
       wlx,
       {14, 15, 16}},
      {"WlxMessageBox",
       [&] { table.WlxMessageBox(wlx, Fake<HWND>(17), Fake<LPWSTR>(18), Fake<LPWSTR>(19), 20); },
       wlx,
       {17, 18, 19, 20}},
      {"WlxDialogBox",
       [&] { table.WlxDialogBox(wlx, Fake<HANDLE>(21), templateName, notAWindow, Fake<DLGPROC>(22)); },
       wlx,
       {21, 1600, 0x7001, 22, 0}},
      {"WlxDialogBoxParam",
       [&] { table.WlxDialogBoxParam(wlx, Fake<HANDLE>(23), templateName, notAWindow, Fake<DLGPROC>(24), 25); },
       wlx,
       {23, 1600, 0x7001, 24, 25}},
      {"WlxDialogBoxIndirect",
       [&] {
         table.WlxDialogBoxIndirect(wlx, Fake<HANDLE>(26), Fake<LPCDLGTEMPLATEW>(27), notAWindow,
                                    Fake<DLGPROC>(28));
       },
       wlx,
       {26, 27, 0x7001, 28}},
      {"WlxDialogBoxIndirectParam",
       [&] {
         table.WlxDialogBoxIndirectParam(wlx, Fake<HANDLE>(29), Fake<LPCDLGTEMPLATEW>(30), notAWindow,
                                         Fake<DLGPROC>(31), 32);
       },
       wlx,
       {29, 30, 0x7001, 31, 32}},
      {"WlxSwitchDesktopToUser", [&] { table.WlxSwitchDesktopToUser(wlx); }, wlx, {}},
      {"WlxSwitchDesktopToWinlogon", [&] { table.WlxSwitchDesktopToWinlogon(wlx); }, wlx, {}},
      {"WlxChangePasswordNotify",
       [&] { table.WlxChangePasswordNotify(wlx, Fake<PWLX_MPR_NOTIFY_INFO>(33), 34); },
       wlx,
       {33, 34}},
      {"WlxGetSourceDesktop", [&] { table.WlxGetSourceDesktop(wlx, Fake<PWLX_DESKTOP*>(35)); }, wlx, {35}},
      {"WlxSetReturnDesktop", [&] { table.WlxSetReturnDesktop(wlx, Fake<PWLX_DESKTOP>(36)); }, wlx, {36}},
      {"WlxCreateUserDesktop",
       [&] { table.WlxCreateUserDesktop(wlx, Fake<HANDLE>(37), 38, Fake<LPWSTR>(39), Fake<PWLX_DESKTOP*>(40)); },
       wlx,
       {37, 38, 39, 40}},
      {"WlxChangePasswordNotifyEx",
       [&] {
         table.WlxChangePasswordNotifyEx(wlx, Fake<PWLX_MPR_NOTIFY_INFO>(41), 42, Fake<LPWSTR>(43),
                                         Fake<LPVOID>(44));
       },
       wlx,
       {41, 42, 43, 44}},
      {"WlxCloseUserDesktop",
       [&] { table.WlxCloseUserDesktop(wlx, Fake<PWLX_DESKTOP>(45), Fake<HANDLE>(46)); },
       wlx,
       {45, 46}},
      {"WlxSetOption", [&] { table.WlxSetOption(wlx, 47, 48, &option); }, wlx, {47, 48, optionAddress}},
      {"WlxGetOption", [&] { table.WlxGetOption(wlx, 49, &option); }, wlx, {49, optionAddress}},
      {"WlxWin31Migrate", [&] { table.WlxWin31Migrate(wlx); }, wlx, {}},
      {"WlxQueryClientCredentials",
       [&] { table.WlxQueryClientCredentials(Fake<PWLX_CLIENT_CREDENTIALS_INFO_V1_0>(50)); },
       nullptr,
       {50}},
      {"WlxQueryInetConnectorCredentials",
       [&] { table.WlxQueryInetConnectorCredentials(Fake<PWLX_CLIENT_CREDENTIALS_INFO_V1_0>(51)); },
       nullptr,
       {51}},
      {"WlxDisconnect", [&] { table.WlxDisconnect(); }, nullptr, {}},
      {"WlxQueryTerminalServicesData",
       [&] {
         table.WlxQueryTerminalServicesData(wlx, Fake<PWLX_TERMINAL_SERVICES_DATA>(52), Fake<WCHAR*>(53),
                                            Fake<WCHAR*>(54));
       },
       wlx,
       {52, 53, 54}},
      {"WlxQueryConsoleSwitchCredentials",
       [&] { table.WlxQueryConsoleSwitchCredentials(Fake<PWLX_CONSOLESWITCH_CREDENTIALS_INFO_V1_0>(55)); },
       nullptr,
       {55}},
      {"WlxQueryTsLogonCredentials",
       [&] { table.WlxQueryTsLogonCredentials(Fake<PWLX_CLIENT_CREDENTIALS_INFO_V2_0>(56)); },
       nullptr,
       {56}},
  };
  static_assert(std::size(cases) * sizeof(void*) == sizeof(WLX_DISPATCH_VERSION_1_4), "one case per entry");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    DispatchRecorder::Instance().Clear();
    c.call();
    const std::vector<DispatchCall> calls = DispatchRecorder::Instance().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, c.function);
    EXPECT_EQ(calls[0].wlx, c.wlx);
    EXPECT_EQ(calls[0].arguments, c.arguments);
  }
  // Winlogon's answers come back through the pointers it was given.
  EXPECT_EQ(option, 0u);
}

TEST_F(DispatchInterceptorTest, EachInitialisationMakesAnInterceptorOfItsOwn) {
  ASSERT_TRUE(gina_.Loaded());
  ASSERT_TRUE(gina_.Host().Initialize(Handle(8)));
  const LPVOID first = gina_.Host().Context();
  WLX_DISPATCH_VERSION_1_4 second = *DispatchRecorder::Instance().Table();
  second.WlxDisconnect = DisconnectOfTheSecondWinlogon;
  ASSERT_TRUE(gina_.Host().Initialize(Handle(4), &second));
  EXPECT_NE(gina_.Host().Context(), first);
  const WLX_DISPATCH_VERSION_1_4& table = MsginaTable();
  DispatchRecorder::Instance().Clear();

  // Without a handle: the smallest one registered, 4.
  EXPECT_TRUE(table.WlxDisconnect());
  // With one: its own interceptor and Winlogon.
  table.WlxUseCtrlAltDel(Handle(8));
  table.WlxUseCtrlAltDel(Handle(4));
  const auto calls = DispatchRecorder::Instance().Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].function, "WlxDisconnect of the second Winlogon");
  EXPECT_EQ(calls[1].wlx, Handle(8));
  EXPECT_EQ(calls[2].wlx, Handle(4));
}

// The module throws here; freeing it afterwards cleans up the trace it kept
// for the test's thread.
using DispatchFailureTest = DispatchInterceptorTest;

TEST_F(DispatchFailureTest, AnUnknownHandleIsLoggedAndAnsweredWithTheFailureValue) {
  ASSERT_TRUE(gina_.Loaded());
  ASSERT_TRUE(gina_.Host().Initialize(Handle(8)));
  const WLX_DISPATCH_VERSION_1_4& table = MsginaTable();
  {
    // msgina refuses: its handle is forgotten, the accepted one kept.
    testsupport::ScopedEnvironment refuse(msgina::kSwitchesVariable,
                                          msgina::kRefuseInitializeSwitch);
    EXPECT_FALSE(gina_.Host().Initialize(Handle(77)));
  }
  DispatchRecorder::Instance().Clear();

  EXPECT_FALSE(table.WlxSetTimeout(Handle(123), 30));
  EXPECT_EQ(table.WlxDialogBoxParam(Handle(77), nullptr, nullptr, nullptr, nullptr, 0), -1);
  EXPECT_TRUE(table.WlxSetTimeout(Handle(8), 30));
  EXPECT_EQ(Functions(), std::vector<std::string>{"WlxSetTimeout"});

  const std::string log = gina_.Log();
  EXPECT_EQ(GinaHost::Count(log, "WinLogon interceptor not found"), 2u) << log;
  // One THROW record for each, and the catch record of its function.
  EXPECT_EQ(GinaHost::Count(log, "THROW ObjectNotFoundException"), 2u) << log;
  EXPECT_EQ(GinaHost::Count(log, "= WinLogonHandle::123"), 1u) << log;
  EXPECT_EQ(GinaHost::Count(log, "= WinLogonHandle::77"), 1u) << log;
}

}  // namespace
