// The dispatch table msgina gets instead of Winlogon's: 27 functions, in
// the table's order, that pass each call to the interceptor registered for
// its Winlogon handle (the smallest registered handle's for the five
// functions without a handle). msgina calls them through C pointers, so no exception
// leaves them: a failure is logged and answered with the function's failure
// value (FALSE, 0, or -1 for the dialog functions).
#pragma once

#include "platform/WinWlx.h"

namespace zandrel {

const WLX_DISPATCH_VERSION_1_4& SubstituteDispatchTable();

}  // namespace zandrel
