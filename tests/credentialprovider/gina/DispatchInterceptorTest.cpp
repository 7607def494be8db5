// The substitute dispatch table that msgina gets from the module: each call
// reaches Winlogon through the interceptor of its handle, the five without
// a handle through the smallest registered one; an unknown handle is logged
// and answered with the failure value.
#include <gtest/gtest.h>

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

TEST_F(DispatchInterceptorTest, CallsReachWinlogonUnderTheirHandle) {
  ASSERT_TRUE(gina_.Loaded());
  ASSERT_TRUE(gina_.Host().Initialize(Handle(8)));
  const WLX_DISPATCH_VERSION_1_4& table = MsginaTable();
  EXPECT_NE(&table, DispatchRecorder::Instance().Table());
  DispatchRecorder::Instance().Clear();

  table.WlxSasNotify(Handle(8), WLX_SAS_TYPE_CTRL_ALT_DEL);
  ULONG_PTR old = 7;
  EXPECT_TRUE(table.WlxSetOption(Handle(8), 3, 1, &old));
  const auto calls = DispatchRecorder::Instance().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].function, "WlxSasNotify");
  EXPECT_EQ(calls[0].wlx, Handle(8));
  EXPECT_EQ(calls[0].arguments, std::vector<ULONG_PTR>{WLX_SAS_TYPE_CTRL_ALT_DEL});
  EXPECT_EQ(calls[1].function, "WlxSetOption");
  EXPECT_EQ(calls[1].arguments[0], 3u);
  EXPECT_EQ(old, 0u);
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
