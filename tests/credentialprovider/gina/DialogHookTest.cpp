// Which of msgina's dialogs the module hooks: the logon template by number
// runs with the module's procedure in front of msgina's, the same template
// named by the text "1500" goes to Winlogon unchanged. A logon cancelled
// before the dialog's first tick answers NONE and stores nothing.
#include <gtest/gtest.h>

#include "credentialprovider/gina/GinaHost.h"
#include "msgina/FakeMsginaSwitches.h"
#include "platform/WinUser.h"
#include "hosts/DispatchRecorder.h"
#include "support/ScopedEnvironment.h"

namespace {

using ginatest::GinaHost;
using hosts::DispatchRecorder;

// The module whose code the dialog procedure WlxDialogBoxParam got is in.
HMODULE ProcedureModuleOfTheShownDialog(GinaHost& gina) {
  EXPECT_TRUE(gina.Host().Initialize(reinterpret_cast<HANDLE>(0x30)));
  DispatchRecorder::Instance().Clear();
  DispatchRecorder::Instance().SetDialogObserver(
      [](HWND dialog, WORD, UINT message, WPARAM, LPARAM) {
        if (message == WM_INITDIALOG) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      });
  HANDLE token = nullptr;
  EXPECT_EQ(gina.Host().LoggedOutSas(&token), WLX_SAS_ACTION_NONE);
  EXPECT_EQ(token, nullptr);
  DispatchRecorder::Instance().SetDialogObserver({});
  const auto calls = DispatchRecorder::Instance().Calls();
  if (calls.size() != 1 || calls[0].function != "WlxDialogBoxParam") {
    ADD_FAILURE() << "one WlxDialogBoxParam expected";
    return nullptr;
  }
  return platform::ModuleFromAddress(reinterpret_cast<const void*>(calls[0].arguments[3]));
}

TEST(DialogHookTest, TheNumberedLogonTemplateIsHookedAndTheTextOneIsNot) {
  struct Case {
    const char* switches;
    bool hooked;
  };
  for (const Case& c : {Case{"", true}, Case{msgina::kStringTemplateSwitch, false}}) {
    testsupport::ScopedEnvironment switches(msgina::kSwitchesVariable, c.switches);
    GinaHost gina(FAKE_MSGINA);
    ASSERT_TRUE(gina.Loaded());
    const HMODULE glimraModule = platform::ModuleFromAddress(
        reinterpret_cast<const void*>(gina.Export<PFN_WlxNegotiate>("WlxNegotiate")));
    EXPECT_EQ(ProcedureModuleOfTheShownDialog(gina) == glimraModule, c.hooked) << c.switches;
  }
}

}  // namespace
