// The controller's two worker threads, made ready to start: objects that
// delete themselves when their threads end, bound to the controller.
#pragma once

class CWinThread;

namespace zandrel {

class LogonAppController;

// Runs the controller's tile loop until the UI-stop flag is set.
CWinThread* MakeUIThread(LogonAppController& controller);
// Runs the XP wrap window until either stop flag is set.
CWinThread* MakeXPLogonWrapThread(LogonAppController& controller);

}  // namespace zandrel
