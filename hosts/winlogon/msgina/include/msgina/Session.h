// What the fake msgina keeps per Winlogon session: Winlogon's handle and
// dispatch table, and who is logged on. It is the context msgina answers
// WlxInitialize with, so that a test can read the table msgina was given.
#pragma once

#include <string>

#include "platform/WinWlx.h"

namespace msgina {

struct Session {
  HANDLE wlx = nullptr;
  const WLX_DISPATCH_VERSION_1_4* winlogon = nullptr;
  std::wstring user;
  std::wstring domain;
  // The token of the logon the dialog has just accepted, until the SAS
  // function hands it to Winlogon.
  HANDLE acceptedToken = nullptr;
};

}  // namespace msgina
