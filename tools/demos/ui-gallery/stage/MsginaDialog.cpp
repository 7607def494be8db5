/*
 * Creates msgina's logon dialog from a resource table registered under a made-up module handle,
 * and reports where it stands on the screen. The constructor registers before it creates, because
 * the template is looked up through that handle, and the destructor undoes the two in reverse.
 * Settle fills the shared record first and posts second, so the rectangles are in place when the
 * wrap window handles the message.
 */
#include "stage/MsginaDialog.h"

#include <stdexcept>

#include "msgina/FakeMsginaSwitches.h"
#include "msgina/ResourceTables.h"
#include "pages/xpwrap/XPWrapMessages.h"
#include "platform/WinResources.h"

namespace uigallery {

namespace {

// msgina's templates under a handle of their own, apart from the pages'.
HMODULE const kMsginaModule = reinterpret_cast<HMODULE>(0x5900'1000);

// TRUE lets the system set the initial focus; FALSE leaves other messages to the dialog manager.
INT_PTR CALLBACK DialogProcedure(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

RECT ScreenRect(HWND window) {
  RECT placed{};
  GetWindowRect(window, &placed);
  return placed;
}

}  // namespace

MsginaDialog::MsginaDialog(zandrel::LogonAppController& controller)
    : controller_(controller), module_(kMsginaModule) {
  if (!platform::RegisterModuleResources(module_, msgina::EnglishResources())) {
    throw std::runtime_error("msgina's templates cannot be registered");
  }
  dialog_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(msgina::kLogonDialog), nullptr,
                               DialogProcedure, 0);
  // A constructor that throws gets no destructor call, so the registration is undone here.
  if (dialog_ == nullptr) {
    platform::UnregisterModuleResources(module_);
    throw std::runtime_error("msgina's logon dialog cannot be made");
  }
}

MsginaDialog::~MsginaDialog() {
  DestroyWindow(dialog_);
  platform::UnregisterModuleResources(module_);
}

void MsginaDialog::Settle(HWND wrap) {
  const HWND dialog = dialog_;
  const RECT dialogRect = ScreenRect(dialog_);
  const RECT fieldRect = ScreenRect(GetDlgItem(dialog_, msgina::kLogonUser));
  controller_.UpdateXPWrapRecord([&](zandrel::XPWrapRecord& record) {
    record.msginaDialog = dialog;
    record.msginaDialogRect = dialogRect;
    record.userNameRect = fieldRect;
  });
  PostMessageW(wrap, zandrel::kXPWrapGeometryMessage, 0, 0);
}

}  // namespace uigallery
