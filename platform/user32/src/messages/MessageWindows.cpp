// Windows that only take messages, such as a thread's post box.
#include "platform/WinUser.h"
#include "windows/SystemClasses.h"

namespace platform {

HWND CreateMessageWindow() {
  return CreateWindowExW(0, user32::kMessageWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         nullptr, nullptr);
}

}  // namespace platform
