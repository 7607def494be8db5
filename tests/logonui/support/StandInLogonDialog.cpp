/*
 * Puts up a real top-level window with an edit control, both driven by the controller under test.
 * Settle pushes the window's geometry out to the wrap window through the controller's record,
 * while Procedure takes user-name changes in and counts them. The link from window to object is
 * the pointer in GWLP_USERDATA, set just after creation.
 */
#include "logonui/support/StandInLogonDialog.h"

#include <gtest/gtest.h>

#include "pages/xpwrap/XPWrapMessages.h"

namespace logonuitest {

namespace {

constexpr wchar_t kClassName[] = L"StandInLogonDialog";
constexpr int kUserNameField = 1502;

// Registering the same class name twice in a process fails, so the static runs the registration
// for the first dialog only. Later calls just check the stored atom again.
void RegisterOnce(WNDPROC procedure) {
  static const ATOM registered = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.lpszClassName = kClassName;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    return RegisterClassExW(&windowClass);
  }();
  EXPECT_NE(registered, 0);
}

RECT ScreenRect(HWND window) {
  RECT placed{};
  GetWindowRect(window, &placed);
  return placed;
}

}  // namespace

StandInLogonDialog::StandInLogonDialog(WrapController& controller, const RECT& place,
                                       const RECT& field)
    : controller_(controller) {
  RegisterOnce(&Procedure);
  // The rectangles hold edges while the call wants sizes: a place of {100, 50, 500, 350} gives a
  // window 400 wide and 300 high.
  window_ = CreateWindowExW(0, kClassName, L"Log On to Windows", WS_POPUP | WS_VISIBLE, place.left,
                            place.top, place.right - place.left, place.bottom - place.top, nullptr,
                            nullptr, nullptr, nullptr);
  // Messages sent during CreateWindowExW arrive before this pointer is set; Procedure finds null
  // then and leaves them to DefWindowProcW.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  field_ = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, field.left,
                           field.top, field.right - field.left, field.bottom - field.top, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUserNameField)), nullptr,
                           nullptr);
}

// Destroys the child field too. DestroyWindow works only on the thread that created the window, so
// the object must end on that thread.
StandInLogonDialog::~StandInLogonDialog() { DestroyWindow(window_); }

void StandInLogonDialog::Settle(HWND wrap) {
  const HWND dialog = window_;
  const RECT dialogRect = ScreenRect(window_);
  const RECT fieldRect = ScreenRect(field_);
  // The callback refers to this method's locals, so it has to run before Settle returns.
  controller_.UpdateXPWrapRecord([&](zandrel::XPWrapRecord& record) {
    record.msginaDialog = dialog;
    record.msginaDialogRect = dialogRect;
    record.userNameRect = fieldRect;
  });
  // Posted after the record is filled, and without waiting for the wrap window to handle it.
  PostMessageW(wrap, zandrel::kXPWrapGeometryMessage, 0, 0);
}

std::wstring StandInLogonDialog::FieldText() const {
  // Holds at most 255 characters and the terminator; longer text is cut.
  wchar_t text[256] = {};
  GetWindowTextW(field_, text, 256);
  return text;
}

LRESULT CALLBACK StandInLogonDialog::Procedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  auto* self = reinterpret_cast<StandInLogonDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == zandrel::kXPUserNameChangedMessage) {
    ++self->nameMessages_;
    SetWindowTextW(self->field_, self->controller_.GetXPUserName().c_str());
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace logonuitest
