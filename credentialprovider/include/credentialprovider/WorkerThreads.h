// The controller's two worker threads, made ready to start: objects that
// delete themselves when their threads end, bound to the controller.
#pragma once

#include <memory>

#include "credentialprovider/ThreadEnding.h"

class CWinThread;

namespace zandrel {

class LogonAppController;

// One modal run of the XP wrap window bound to the controller, returning
// when the window has ended and is destroyed. The page factory that makes
// the window is the controller's, so the controller class supplies it.
using RunXPLogonWrapWindow = void (*)(LogonAppController& controller);

// Runs the controller's tile loop until the UI-stop flag is set, taking the
// stop through `ending`.
CWinThread* MakeUIThread(LogonAppController& controller, std::shared_ptr<ThreadEnding> ending);
// Runs the XP wrap window until either stop flag is set.
CWinThread* MakeXPLogonWrapThread(LogonAppController& controller,
                                  std::shared_ptr<ThreadEnding> ending,
                                  RunXPLogonWrapWindow runWindow);

}  // namespace zandrel
