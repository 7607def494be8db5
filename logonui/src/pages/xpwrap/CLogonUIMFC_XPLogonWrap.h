// The window that the logon tool lays, invisible, over msgina's logon
// dialog below Windows 6. Only a drop-down button right of msgina's
// user-name field shows, and under the field, while the button is down, the
// list of the computer's interactive accounts; choosing one hands its user
// name to the controller, which puts it into msgina's field. The window
// follows msgina's dialog through the controller's XP wrap record and the
// messages of XPWrapMessages.h, and ends only on the close-wrap message.
#pragma once

#include <vector>

#include "controller/LogonRecords.h"
#include "controls/CStateButtonEx.h"
#include "pages/xpwrap/CListBoxSelectUsername.h"
#include "platform/mfc/Dialog.h"

namespace zandrel {

class LogonAppController;

class CLogonUIMFC_XPLogonWrap : public CDialog {
 public:
  // No parent and not on the open-dialog stack; the controller is kept, not
  // owned.
  explicit CLogonUIMFC_XPLogonWrap(LogonAppController* controller);

  // The mouse button came up in the list: a click on an entry closes the
  // open list at once.
  void OnListClicked();

 protected:
  BOOL OnInitDialog() override;
  // Enter and Escape never end the window.
  void OnOK() override {}
  void OnCancel() override {}
  void OnClose();
  void OnTimer(UINT_PTR id);
  void OnDropDown();
  void OnSelectionChanged();
  LRESULT OnGeometryChanged(WPARAM, LPARAM);
  LRESULT OnHideWrap(WPARAM, LPARAM);
  LRESULT OnWindowMade(WPARAM, LPARAM);
  LRESULT OnCloseWrap(WPARAM, LPARAM);
  LRESULT OnDialogActivated(WPARAM, LPARAM);

 private:
  // Follows msgina's dialog and field, and opens or closes the list as the
  // button says; the window region shows only the button and the open list.
  void LayOut();
  // Releases the button and lays out, which closes the list.
  void CloseList();
  void StopCloseTimer();
  bool ButtonDown() const;

  LogonAppController* controller_;
  RECT dialogRect_{};
  RECT fieldRect_{};
  RECT listRect_{};
  bool listShown_ = true;
  std::vector<LogonAccount> accounts_;
  UINT_PTR closeTimer_ = 0;
  CStateButtonEx dropDown_;
  CListBoxSelectUsername list_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
