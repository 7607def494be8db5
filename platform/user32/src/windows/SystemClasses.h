// The classes every process has: dialogs, message-only windows and the
// plain controls that dialog templates name.
#pragma once

#include "core/WindowManager.h"

namespace platform::user32 {

// Registers them at the first call (lock held).
void RegisterSystemClasses(WindowManager& manager);

// The class of the windows that platform::CreateMessageWindow makes.
inline constexpr const wchar_t* kMessageWindowClass = L"Message";

}  // namespace platform::user32
