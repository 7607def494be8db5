// The fake msgina's logon dialog (template 1500 of the winlogon host's
// msgina) shown on the gallery's thread, telling the XP wrap window where it
// and its user-name field are, as the interception of msgina's dialog does
// once the dialog has settled.
#pragma once

#include "credentialprovider/GlimraClientAppController.h"
#include "platform/WinUser.h"

namespace uigallery {

class MsginaDialog {
 public:
  // Throws std::runtime_error when the dialog cannot be made.
  explicit MsginaDialog(zandrel::LogonAppController& controller);
  ~MsginaDialog();
  MsginaDialog(const MsginaDialog&) = delete;
  MsginaDialog& operator=(const MsginaDialog&) = delete;

  // Stores the dialog's and the field's screen rectangles in the XP wrap
  // record and posts the geometry message to the wrap window.
  void Settle(HWND wrap);

 private:
  zandrel::LogonAppController& controller_;
  HMODULE module_;
  HWND dialog_ = nullptr;
};

}  // namespace uigallery
