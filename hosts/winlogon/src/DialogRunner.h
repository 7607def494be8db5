// Runs a dialog for the recording dispatch table: the caller's template and
// procedure, with the recorder's observer seeing each message after the
// procedure.
#pragma once

#include "platform/WinUser.h"

namespace hosts {

INT_PTR RunObservedDialog(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC procedure,
                          LPARAM initParam);
INT_PTR RunObservedIndirectDialog(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                  DLGPROC procedure, LPARAM initParam);

}  // namespace hosts
