// Window classes of the process.
#include "core/WindowManager.h"
#include "platform/WinError.h"

using platform::user32::Fail;
using platform::user32::WindowClass;
using platform::user32::WindowManager;

namespace {
// Atoms of registered classes; callers only compare them with 0.
ATOM nextAtom = 0xC000;
}  // namespace

// Adds a class under its name, which must be text and not yet taken. A negative cbWndExtra is
// refused because CreateWindowExW converts it to an unsigned size, where -8 would become a huge
// allocation.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
      windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
      windowClass->cbWndExtra < 0) {
    return Fail<ATOM>(ERROR_INVALID_PARAMETER, 0);
  }
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  // The search and the insertion share one hold of the lock, so two threads cannot both register
  // the same name.
  if (manager.FindClass(windowClass->lpszClassName) != nullptr)
    return Fail<ATOM>(ERROR_CLASS_ALREADY_EXISTS, 0);
  auto registered = std::make_shared<WindowClass>();
  registered->name = windowClass->lpszClassName;
  registered->procedure = windowClass->lpfnWndProc;
  registered->style = windowClass->style;
  registered->windowExtra = windowClass->cbWndExtra;
  registered->instance = windowClass->hInstance;
  registered->background = windowClass->hbrBackground;
  // Reading the name next to std::move is fine: the move is only a cast until the map takes the
  // pointer, and the class object itself stays where it is.
  manager.Classes().emplace(registered->name, std::move(registered));
  return nextAtom++;
}

// Finds the class by name alone; the instance plays no part.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE /*instance*/) {
  if (className == nullptr || IS_INTRESOURCE(className))
    return Fail<BOOL>(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const auto found = manager.FindClass(className);
  if (found == nullptr) return Fail<BOOL>(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  // Erases by the name stored in the class, which is the key it was added under, rather than by
  // the caller's text.
  manager.Classes().erase(found->name);
  return TRUE;
}
