// The header comes first: it compiles on its own.
#include "platform/WinWlx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the fake Winlogon's functions were called with.
std::vector<DWORD> notifiedSas;
HANDLE notifiedWlx = nullptr;

// A GINA written against the function types: it keeps the dispatch table
// from WlxInitialize and answers a logged-out SAS by telling Winlogon of a
// new one through the table.
struct GinaContext {
  HANDLE wlx;
  WLX_DISPATCH_VERSION_1_4* winlogon;
};
GinaContext ginaContext;

BOOL GinaInitialize(LPWSTR, HANDLE wlx, LPVOID, LPVOID winlogonFunctions, LPVOID* context) {
  ginaContext = {wlx, static_cast<WLX_DISPATCH_VERSION_1_4*>(winlogonFunctions)};
  *context = &ginaContext;
  return TRUE;
}

int GinaLoggedOutSas(LPVOID context, DWORD sasType, PLUID, PSID, DWORD*, HANDLE* token,
                     PWLX_MPR_NOTIFY_INFO, LPVOID*) {
  auto* gina = static_cast<GinaContext*>(context);
  gina->winlogon->WlxSasNotify(gina->wlx, sasType);
  *token = reinterpret_cast<HANDLE>(0x1234);
  return WLX_SAS_ACTION_LOGON;
}

TEST(WinWlxHeader, AGinaCallsWinlogonBackThroughTheTable) {
  WLX_DISPATCH_VERSION_1_4 winlogon{};
  winlogon.WlxSasNotify = [](HANDLE wlx, DWORD sasType) {
    notifiedWlx = wlx;
    notifiedSas.push_back(sasType);
  };
  const PFN_WlxInitialize initialize = &GinaInitialize;
  const PFN_WlxLoggedOutSAS loggedOutSas = &GinaLoggedOutSas;

  HANDLE const wlx = reinterpret_cast<HANDLE>(8);
  LPVOID context = nullptr;
  wchar_t station[] = L"WinSta0";
  ASSERT_TRUE(initialize(station, wlx, nullptr, &winlogon, &context));
  HANDLE token = nullptr;
  DWORD options = 0;
  EXPECT_EQ(loggedOutSas(context, WLX_SAS_TYPE_CTRL_ALT_DEL, nullptr, nullptr, &options, &token,
                         nullptr, nullptr),
            WLX_SAS_ACTION_LOGON);
  EXPECT_EQ(notifiedWlx, wlx);
  EXPECT_EQ(notifiedSas, std::vector<DWORD>{WLX_SAS_TYPE_CTRL_ALT_DEL});
  EXPECT_EQ(token, reinterpret_cast<HANDLE>(0x1234));
}

}  // namespace
