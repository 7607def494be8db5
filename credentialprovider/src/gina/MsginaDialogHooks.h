// The dialog procedures the interceptor puts in front of msgina's logon and
// unlock procedures. Each hook remembers, process-wide, msgina's procedure
// and the interceptor that hooked it last.
#pragma once

#include "platform/WinUser.h"

namespace zandrel {

class GlimraDTInterceptor;

void HookLogonDialog(DLGPROC msginaProcedure, GlimraDTInterceptor* interceptor);
void HookUnlockDialog(DLGPROC msginaProcedure, GlimraDTInterceptor* interceptor);
// An interceptor that goes stops receiving its dialogs' messages.
void UnhookInterceptor(GlimraDTInterceptor* interceptor) noexcept;

// The hooks' names, as the failures met while they run report them.
inline constexpr char kLogonHookName[] = "INTERCEPTWLXDIALOGPROC_DialogProc_MsGinaLoggedOffSAS";
inline constexpr char kUnlockHookName[] = "INTERCEPTWLXDIALOGPROC_DialogProc_MsGinaLockedSAS";

INT_PTR CALLBACK INTERCEPTWLXDIALOGPROC_DialogProc_MsGinaLoggedOffSAS(HWND dialog, UINT message,
                                                                      WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK INTERCEPTWLXDIALOGPROC_DialogProc_MsGinaLockedSAS(HWND dialog, UINT message,
                                                                   WPARAM wParam, LPARAM lParam);

}  // namespace zandrel
