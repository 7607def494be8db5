/*
 * Builds a dialog window and its controls from a template, and reads back what a dialog keeps in
 * its Window record. CreateDialogWindow checks the template, creates the dialog hidden, attaches
 * procedure and font, makes the controls, sends WM_INITDIALOG and only then shows it. A guard
 * object destroys the half-made dialog on an early exit. The manager's mutex is held just for
 * access to the record, never while messages are sent, since procedures may call back into the
 * window manager.
 */
#include "dialogs/DialogWindows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/WindowManager.h"
#include "dialogs/DialogUnits.h"
#include "platform/WinError.h"
#include "platform/WinUserControls.h"

namespace platform::user32 {

namespace {

// Positions may be negative, sizes may not. A template with no controls passes.
bool IsWellFormed(const DialogTemplate& dialog) {
  if (dialog.cx < 0 || dialog.cy < 0) return false;
  // Face and point size matter only under DS_SETFONT; without it MakeDialogFont never reads them.
  if ((dialog.style & DS_SETFONT) != 0 && (dialog.fontFace.empty() || dialog.pointSize == 0))
    return false;
  return std::all_of(dialog.controls.begin(), dialog.controls.end(),
                     [](const DialogControl& control) {
                       return !control.className.empty() && control.cx >= 0 && control.cy >= 0;
                     });
}

// Destroys the dialog unless it was kept: the dialog of a failed or thrown
// creation never stays behind.
struct DialogUnderConstruction {
  HWND dialog = nullptr;
  ~DialogUnderConstruction() {
    // The dialog's own procedure may already have destroyed the window, hence the IsWindow test.
    if (dialog != nullptr && IsWindow(dialog)) DestroyWindow(dialog);
  }
  HWND Keep() { return std::exchange(dialog, nullptr); }
};

// The template's font: its face at its size in points, on a screen of 96
// pixels per inch (a negative height asks for the characters' height).
HFONT MakeDialogFont(const DialogTemplate& layout) {
  if ((layout.style & DS_SETFONT) == 0) return nullptr;
  LOGFONTW font{};
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, so the
  // height is -11.
  font.lfHeight = -((static_cast<LONG>(layout.pointSize) * 96 + 36) / 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  // A longer face name is cut so that the last element of the zeroed lfFaceName stays the
  // terminator.
  const std::size_t length = std::min<std::size_t>(layout.fontFace.size(), LF_FACESIZE - 1);
  std::copy_n(layout.fontFace.data(), length, font.lfFaceName);
  return CreateFontIndirectW(&font);
}

HWND FirstTabStop(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    // Tests the control's own WS_VISIBLE bit: the dialog is still hidden here, so IsWindowVisible
    // would reject every control.
    if ((style & WS_TABSTOP) != 0 && (style & WS_DISABLED) == 0 && (style & WS_VISIBLE) != 0)
      return child;
  }
  return nullptr;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCWSTR name) {
  const HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
  if (resource == nullptr) return nullptr;
  return static_cast<const DialogTemplate*>(LockResource(LoadResource(instance, resource)));
}

HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate* dialogTemplate, HWND owner,
                        DLGPROC procedure, LPARAM initParam, bool show) {
  if (dialogTemplate == nullptr || !IsWellFormed(*dialogTemplate))
    return Fail<HWND>(ERROR_INVALID_PARAMETER, nullptr);
  if (owner != nullptr && !IsWindow(owner)) return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE, nullptr);
  const DialogTemplate& layout = *dialogTemplate;
  // The template gives the client area; a caption strip comes on top of it.
  const int width = HorizontalPixels(layout.cx);
  const int height =
      VerticalPixels(layout.cy) +
      ((layout.style & WS_CAPTION) == WS_CAPTION ? GetSystemMetrics(SM_CYCAPTION) : 0);
  // A 355 by 200 unit template with a caption is 533 by 344 pixels, which on a 1024 by 768 screen
  // starts at (246, 212).
  const int x = CentredStart(GetSystemMetrics(SM_CXSCREEN), width);
  const int y = CentredStart(GetSystemMetrics(SM_CYSCREEN), height);
  const std::wstring caption(layout.caption);
  DialogUnderConstruction building;
  building.dialog =
      CreateWindowExW(layout.exStyle, kDialogClass, caption.c_str(), layout.style & ~WS_VISIBLE, x,
                      y, width, height, owner, nullptr, instance, nullptr);
  if (building.dialog == nullptr) return nullptr;
  // Messages sent during CreateWindowExW come before this, so the dialog procedure does not see
  // them.
  SetWindowLongPtrW(building.dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
  const HFONT font = MakeDialogFont(layout);
  {
    WindowManager& manager = WindowManager::Instance();
    WindowManager::Lock lock(manager.Mutex());
    Window* window = manager.Find(building.dialog);
    window->isDialog = true;
    // Only the pointer is kept, so the template must outlive the dialog.
    window->dialogTemplate = dialogTemplate;
    // From here the record owns the font, and DefDlgProcW deletes it at WM_NCDESTROY.
    window->dialogFont = font;
  }
  // The dialog and then each control hear the template's font as they are
  // made; the controls draw with it and the dialog keeps it until it goes.
  if (font != nullptr) SendMessageW(building.dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  for (const DialogControl& control : layout.controls) {
    const std::wstring className(control.className);
    const std::wstring text(control.text);
    const HWND made = CreateWindowExW(
        control.exStyle, className.c_str(), text.c_str(), control.style | WS_CHILD,
        HorizontalPixels(control.x), VerticalPixels(control.y), HorizontalPixels(control.cx),
        VerticalPixels(control.cy), building.dialog,
        reinterpret_cast<HMENU>(static_cast<std::intptr_t>(control.id)), instance, nullptr);
    // One control that cannot be made fails the whole dialog; the guard destroys it with the
    // controls made so far.
    if (made == nullptr) return nullptr;
    if (font != nullptr) SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }
  const HWND focus = FirstTabStop(building.dialog);
  // A nonzero answer asks for the default focus; zero leaves the focus as the procedure set it.
  if (SendMessageW(building.dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) !=
          0 &&
      focus != nullptr) {
    SetFocus(focus);
  }
  // The procedure may have destroyed the dialog while handling WM_INITDIALOG.
  if (!IsWindow(building.dialog)) return nullptr;
  if (show || (layout.style & WS_VISIBLE) != 0) ShowWindow(building.dialog, SW_SHOW);
  return building.Keep();
}

}  // namespace platform::user32

namespace platform {

const DialogTemplate* TemplateOfDialog(HWND dialog) {
  user32::WindowManager& manager = user32::WindowManager::Instance();
  user32::WindowManager::Lock lock(manager.Mutex());
  const user32::Window* window = manager.Find(dialog);
  return window == nullptr ? nullptr : window->dialogTemplate;
}

}  // namespace platform

namespace platform::user32 {

// Empty both while the dialog runs and once its window is gone, so RunModal's loop tests IsWindow
// as well.
std::optional<INT_PTR> DialogResult(HWND dialog) {
  WindowManager& manager = WindowManager::Instance();
  WindowManager::Lock lock(manager.Mutex());
  const Window* window = manager.Find(dialog);
  return window == nullptr ? std::nullopt : window->dialogResult;
}

}  // namespace platform::user32
