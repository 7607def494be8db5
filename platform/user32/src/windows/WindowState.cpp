// What a window keeps: its values, properties, text and relations.
#include <algorithm>
#include <cwchar>
#include <utility>

#include "core/WindowManager.h"
#include "platform/WinError.h"
#include "platform/WinThread.h"

namespace {

using platform::user32::Fail;
using platform::user32::Window;
using platform::user32::WindowManager;

// Runs `read` on the window under the lock; `failure` with
// ERROR_INVALID_WINDOW_HANDLE for no window.
template <typename Result, typename Read>
Result WithWindow(HWND handle, Result failure, Read read) {
  WindowManager& manager = WindowManager::Instance();
  // The lock lasts until read has returned, so the window cannot be changed meanwhile by code that
  // takes the same lock. Callables passed here should only touch stored state and not call
  // application code.
  WindowManager::Lock lock(manager.Mutex());
  Window* window = manager.FindOrFail(handle);
  return window == nullptr ? failure : read(manager, *window);
}

// Maps a byte offset into the window's extra storage to its slot. With 8-byte slots, offset 16 is
// slot 2, while 12 is refused as misaligned. Negative offsets and those past the end also give
// null, which callers report as ERROR_INVALID_INDEX.
LONG_PTR* ExtraSlot(Window& window, int index) {
  if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0) return nullptr;
  const auto slot = static_cast<std::size_t>(index) / sizeof(LONG_PTR);
  return slot < window.extra.size() ? &window.extra[slot] : nullptr;
}

}  // namespace

LONG_PTR GetWindowLongPtrW(HWND handle, int index) {
  // A result of 0 is ambiguous: it may be the stored value or a failure, and only the last error
  // tells them apart.
  return WithWindow<LONG_PTR>(handle, 0, [&](WindowManager&, Window& window) -> LONG_PTR {
    switch (index) {
      case GWL_STYLE:
        return window.style;
      case GWL_EXSTYLE:
        return window.exStyle;
      case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window.procedure);
      case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window.instance);
      case GWLP_HWNDPARENT:
        // The parent wins over the owner, the same choice that GetParent makes.
        return reinterpret_cast<LONG_PTR>(window.parent != nullptr ? window.parent : window.owner);
      case GWLP_ID:
        return window.id;
      case GWLP_USERDATA:
        return window.userData;
      default:
        break;
    }
    // The named indexes were handled above, so what arrives here is taken as an offset into the
    // extra bytes.
    const LONG_PTR* slot = ExtraSlot(window, index);
    return slot == nullptr ? Fail<LONG_PTR>(ERROR_INVALID_INDEX, 0) : *slot;
  });
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
  // Each successful case stores the new value and returns the one it replaced, both under one
  // lock, so no other thread that takes the lock can slip in between.
  return WithWindow<LONG_PTR>(handle, 0, [&](WindowManager&, Window& window) -> LONG_PTR {
    switch (index) {
      case GWL_STYLE:
        // Styles are 32 bits wide, so the upper half of a 64-bit value is dropped.
        return std::exchange(window.style, static_cast<DWORD>(value));
      case GWL_EXSTYLE:
        return std::exchange(window.exStyle, static_cast<DWORD>(value));
      case GWLP_WNDPROC:
        // A null procedure is refused before the exchange, so the window keeps the one it has.
        if (value == 0) return Fail<LONG_PTR>(ERROR_INVALID_PARAMETER, 0);
        return reinterpret_cast<LONG_PTR>(
            std::exchange(window.procedure, reinterpret_cast<WNDPROC>(value)));
      case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(
            std::exchange(window.instance, reinterpret_cast<HINSTANCE>(value)));
      case GWLP_ID:
        return std::exchange(window.id, static_cast<int>(value));
      case GWLP_USERDATA:
        return std::exchange(window.userData, value);
      default:
        break;
    }
    LONG_PTR* slot = ExtraSlot(window, index);
    return slot == nullptr ? Fail<LONG_PTR>(ERROR_INVALID_INDEX, 0) : std::exchange(*slot, value);
  });
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  // The procedure is called without taking the window lock here, so it may call back into these
  // functions. This is how a replacement procedure passes messages on to the one that
  // SetWindowLongPtrW returned.
  if (procedure == nullptr) return 0;
  return procedure(window, message, wParam, lParam);
}

BOOL SetPropW(HWND handle, LPCWSTR name, HANDLE data) {
  if (name == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  return WithWindow<BOOL>(handle, FALSE, [&](WindowManager&, Window& window) {
    // An existing name has its value replaced in place, so a name occurs at most once in the list.
    // RemovePropW relies on this when it erases a single entry.
    for (auto& [key, value] : window.properties) {
      if (platform::user32::SameName(key, name)) {
        value = data;
        return TRUE;
      }
    }
    window.properties.emplace_back(name, data);
    return TRUE;
  });
}

HANDLE GetPropW(HWND handle, LPCWSTR name) {
  if (name == nullptr) return nullptr;
  // Null means no such property, no such window, or a property stored with null data.
  return WithWindow<HANDLE>(handle, nullptr, [&](WindowManager&, Window& window) -> HANDLE {
    for (const auto& [key, value] : window.properties) {
      if (platform::user32::SameName(key, name)) return value;
    }
    return nullptr;
  });
}

HANDLE RemovePropW(HWND handle, LPCWSTR name) {
  if (name == nullptr) return nullptr;
  return WithWindow<HANDLE>(handle, nullptr, [&](WindowManager&, Window& window) -> HANDLE {
    auto& properties = window.properties;
    const auto found = std::find_if(properties.begin(), properties.end(), [&](const auto& p) {
      return platform::user32::SameName(p.first, name);
    });
    if (found == properties.end()) return nullptr;
    // The value is copied out first because erasing invalidates the iterator.
    const HANDLE value = found->second;
    properties.erase(found);
    return value;
  });
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  if (!IsWindow(window)) return Fail<BOOL>(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  // Text is set by message, so the window's procedure decides how to keep it. The lock is not
  // taken around the send, since the procedure may well call functions that need it.
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR text, int size) {
  if (text == nullptr || size <= 0) return 0;
  // Terminating the buffer first leaves the caller an empty string if the handle is invalid or the
  // procedure writes nothing.
  text[0] = L'\0';
  if (!IsWindow(window)) return Fail<int>(ERROR_INVALID_WINDOW_HANDLE, 0);
  // The size passed on counts the terminator, by the convention of WM_GETTEXT, while the result
  // does not.
  return static_cast<int>(
      SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) {
  if (!IsWindow(window)) return Fail<int>(ERROR_INVALID_WINDOW_HANDLE, 0);
  return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

BOOL IsWindowVisible(HWND handle) {
  return WithWindow<BOOL>(handle, FALSE, [](WindowManager& manager, Window& window) {
    // Climbs from the window through its parents, and one hidden link is enough for FALSE: a
    // button with WS_VISIBLE on a hidden page is not visible. Owners play no part.
    for (const Window* current = &window; current != nullptr;
         current = manager.Find(current->parent)) {
      if ((current->style & WS_VISIBLE) == 0) return FALSE;
    }
    return TRUE;
  });
}

BOOL IsWindowEnabled(HWND handle) {
  return WithWindow<BOOL>(handle, FALSE, [](WindowManager&, Window& window) {
    // Only the window's own style counts here; unlike visibility, a disabled parent does not
    // change the answer.
    return (window.style & WS_DISABLED) == 0 ? TRUE : FALSE;
  });
}

BOOL IsChild(HWND parent, HWND handle) {
  return WithWindow<BOOL>(handle, FALSE, [&](WindowManager& manager, Window& window) {
    // The walk starts at the parent, so a window is not its own child, yet descendants at any
    // depth match. Ownership does not count.
    for (const Window* current = manager.Find(window.parent); current != nullptr;
         current = manager.Find(current->parent)) {
      if (current->handle == parent) return TRUE;
    }
    return FALSE;
  });
}

HWND GetParent(HWND handle) {
  return WithWindow<HWND>(handle, nullptr, [](WindowManager&, Window& window) {
    return window.parent != nullptr ? window.parent : window.owner;
  });
}

HWND GetWindow(HWND handle, UINT relation) {
  return WithWindow<HWND>(handle, nullptr, [&](WindowManager& manager, Window& window) -> HWND {
    switch (relation) {
      case GW_OWNER:
        return window.owner;
      case GW_CHILD:
        return window.children.empty() ? nullptr : window.children.front();
      case GW_HWNDFIRST:
      case GW_HWNDNEXT: {
        const Window* parent = manager.Find(window.parent);
        // A window without a parent has the top-level windows as its siblings. The list is
        // borrowed by reference, which the lock held by WithWindow protects.
        const std::vector<HWND>& siblings =
            parent != nullptr ? parent->children : manager.TopLevel();
        if (relation == GW_HWNDFIRST) return siblings.empty() ? nullptr : siblings.front();
        const auto at = std::find(siblings.begin(), siblings.end(), handle);
        // The last sibling has no next one, and the end check must come before at + 1 is formed.
        return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
      }
      default:
        return Fail<HWND>(ERROR_INVALID_PARAMETER, nullptr);
    }
  });
}

HWND GetTopWindow(HWND handle) {
  // This path returns before the lock is taken below, as GetWindow takes it itself.
  if (handle != nullptr) return GetWindow(handle, GW_CHILD);
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const std::vector<HWND>& topLevel = manager.TopLevel();
  return topLevel.empty() ? nullptr : topLevel.front();
}

HWND GetDesktopWindow() {
  // The desktop is no window of ours; its handle only stands for the screen.
  static const auto desktop = reinterpret_cast<HWND>(0x10010);
  return desktop;
}

DWORD GetWindowThreadProcessId(HWND handle, LPDWORD processId) {
  return WithWindow<DWORD>(handle, 0, [&](WindowManager&, Window& window) {
    // The windows kept here belong to the calling process, so its own id is the answer. For an
    // invalid handle *processId stays untouched.
    if (processId != nullptr) *processId = GetCurrentProcessId();
    return window.queue->threadId;
  });
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  if (callback == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  // The handles are copied under the lock and the callbacks run after its release, so a callback
  // may create or destroy windows without disturbing the loop.
  std::vector<HWND> windows;
  {
    WindowManager::Lock lock(WindowManager::Instance().Mutex());
    windows = WindowManager::Instance().TopLevel();
  }
  for (HWND window : windows) {
    // A callback may have destroyed windows later in the copy, so each handle is checked again
    // just before its turn.
    if (IsWindow(window) && !callback(window, lParam)) break;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
  if (callback == nullptr) return Fail<BOOL>(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<HWND> descendants;
  {
    WindowManager& manager = WindowManager::Instance();
    WindowManager::Lock lock(manager.Mutex());
    const Window* window = manager.FindOrFail(parent);
    if (window == nullptr) return FALSE;
    // Children are stacked in reverse so that the first is popped first, giving each window before
    // its descendants. For children A and B, where A has child A1, the stack goes B, A; popping A
    // pushes A1, and the order is A, A1, B.
    std::vector<HWND> pending(window->children.rbegin(), window->children.rend());
    while (!pending.empty()) {
      const HWND next = pending.back();
      pending.pop_back();
      descendants.push_back(next);
      if (const Window* child = manager.Find(next))
        pending.insert(pending.end(), child->children.rbegin(), child->children.rend());
    }
  }
  // The lock ended with the block above, so callbacks run on a copied list here too, with the same
  // check for windows destroyed meanwhile.
  for (HWND window : descendants) {
    if (IsWindow(window) && !callback(window, lParam)) break;
  }
  return TRUE;
}

int GetClassNameW(HWND handle, LPWSTR className, int size) {
  // Refusing sizes below 1 also keeps the subtraction of 1 below from wrapping to a huge unsigned
  // count.
  if (className == nullptr || size <= 0) return Fail<int>(ERROR_INSUFFICIENT_BUFFER, 0);
  return WithWindow<int>(handle, 0, [&](WindowManager&, Window& window) {
    const std::wstring& name = window.windowClass->name;
    // A long name is cut to leave room for the terminator: with size 5, "Button" becomes "Butt"
    // and the result is 4.
    const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(size) - 1);
    std::wmemcpy(className, name.data(), copied);
    className[copied] = L'\0';
    return static_cast<int>(copied);
  });
}
