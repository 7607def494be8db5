// The module's windows over msgina's dialogs: the wrap window lies exactly
// over the dialog it wraps, once the dialog's timer has settled it there.
#pragma once

#include <chrono>

#include "platform/WinModule.h"
#include "platform/WinUser.h"

namespace winlogonscreen {

RECT WindowRect(HWND window);
bool SameRect(const RECT& a, const RECT& b);

// The visible window of another thread made from `module`'s dialog template
// `number`, once it lies exactly over `dialog`; null when it did not within
// `limit` of host time.
HWND AwaitWindowOver(HMODULE module, WORD number, HWND dialog, std::chrono::milliseconds limit);

}  // namespace winlogonscreen
