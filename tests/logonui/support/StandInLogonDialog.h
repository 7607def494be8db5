// A stand-in for msgina's logon dialog on the test's thread: a borderless
// window with the user-name field 1502, which fills the controller's XP
// wrap record and tells the wrap window as the dialog's interception does,
// and copies the controller's XP user name into its field on 0x840B.
#pragma once

#include <string>

#include "credentialprovider/GlimraClientAppController.h"
#include "logonui/support/RecordingPageFactory.h"
#include "platform/WinUser.h"

namespace logonuitest {

using WrapController = zandrel::GlimraClientAppController<RecordingPageFactory>;

class StandInLogonDialog {
 public:
  // The dialog at `place` on the screen, its field at `field` in its
  // client area.
  StandInLogonDialog(WrapController& controller, const RECT& place, const RECT& field);
  ~StandInLogonDialog();
  StandInLogonDialog(const StandInLogonDialog&) = delete;
  StandInLogonDialog& operator=(const StandInLogonDialog&) = delete;

  // Stores the dialog's and the field's screen rectangles in the record and
  // posts the geometry message to the wrap window.
  void Settle(HWND wrap);

  HWND Handle() const { return window_; }
  std::wstring FieldText() const;
  // How many times the controller told the dialog of a new user name.
  int NameMessages() const { return nameMessages_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  WrapController& controller_;
  HWND window_ = nullptr;
  HWND field_ = nullptr;
  int nameMessages_ = 0;
};

}  // namespace logonuitest
