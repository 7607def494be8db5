// The controller's two worker threads, made ready to start: objects that
// delete themselves when their threads end, bound to the controller.
#pragma once

class CWinThread;

namespace zandrel {

class LogonAppController;

// One modal run of the XP wrap window bound to the controller, returning
// when the window has ended and is destroyed. The page factory that makes
// the window is the controller's, so the controller class supplies it.
using RunXPLogonWrapWindow = void (*)(LogonAppController& controller);

// Runs the controller's tile loop until the UI-stop flag is set.
CWinThread* MakeUIThread(LogonAppController& controller);
// Runs the XP wrap window until either stop flag is set.
CWinThread* MakeXPLogonWrapThread(LogonAppController& controller,
                                  RunXPLogonWrapWindow runWindow);

}  // namespace zandrel
