// The fake msgina's two dialogs, shown through Winlogon's dispatch table:
// the logon dialog (template 1500) and the unlock dialog (template 1950).
// Both end with IDOK on a good password, IDCANCEL when the user gives up,
// and kTryAgain on a wrong password, after which the caller shows the
// dialog anew, as msgina does after a failed logon.
#pragma once

#include "msgina/Session.h"

namespace msgina {

inline constexpr int kTryAgain = 3;

// WLX_SAS_ACTION_LOGON with the accepted token in `session`, or
// WLX_SAS_ACTION_NONE.
int RunLogonDialog(Session& session);
// WLX_SAS_ACTION_UNLOCK_WKSTA when the logged-on user's password was
// given, or WLX_SAS_ACTION_NONE.
int RunUnlockDialog(Session& session);

}  // namespace msgina
