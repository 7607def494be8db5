// The base of every page: a dialog without a system frame whose client area
// is its skin stretched to size, with the title drawn over it, a drop shadow
// behind it, a title band that drags it, transparent owner-drawn children
// that paint the skin under them, and a once-a-second look at the
// controller's stop flag. It implements the page operations the controller
// calls, and takes the newest page of its thread as its parent.
#pragma once

#include <cstdint>
#include <string>

#include "controller/pages/LogonUIWindow.h"
#include "controls/CShadowHelper.h"
#include "dialogs/BackgroundCache.h"
#include "dialogs/OpenDialogStack.h"
#include "platform/mfc/Dialog.h"
#include "style/StyleProvider.h"

namespace zandrel {

class LogonAppController;

class CLogonUIMFC_Dialog : public CDialog, public LogonUIDialog {
 public:
  // The controller is kept, not owned; the window is made by RunModal.
  CLogonUIMFC_Dialog(LogonAppController* controller, UINT templateId);

  // Page operations: Close ends the run with 8; Hide, Show and GetHandle do
  // nothing (null) while the window does not exist; RunModal gives 3 for
  // IDOK, 2 for IDCANCEL and 1 for any other end.
  void Close() override;
  void Hide() override;
  void Show() override;
  HWND GetHandle() override;
  std::int32_t RunModal() override;

  // Restyles a shown page: the shadow takes the new looks at once and the
  // skin is rebuilt at the next message.
  void ApplyStyle(DialogStyle style);
  // Act on the child control with the id when there is one.
  void EnableControl(int id);
  void DisableControl(int id);
  void HideControl(int id);

 protected:
  // A page that wants other looks than GetDialogStyle's sets them before its
  // window's WM_CREATE; the base keeps a style once set.
  void SetStyle(DialogStyle style) { style_ = std::move(style); }
  const DialogStyle& Style() const { return style_; }
  // The message-catalogue key the help command shows; empty for none.
  void SetHelpKey(std::string key) { helpKey_ = std::move(key); }
  LogonAppController* Controller() const { return controller_; }

  BOOL OnInitDialog() override;
  int OnCreate(CREATESTRUCTW* creation);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT kind, int width, int height);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  LRESULT OnPaintBackground(WPARAM controlDc, LPARAM control);
  LRESULT OnShadowOn(WPARAM, LPARAM);
  LRESULT OnBackgroundChanged(WPARAM, LPARAM);
  void OnHelp();

 private:
  void RebuildBackground();

  UINT_PTR stopTimer_ = 0;
  DialogStyle style_;
  std::string helpKey_;
  BackgroundCache background_;
  CShadowHelper shadow_;
  LogonAppController* controller_;
  open_dialogs::Entry openDialog_{this};

  DECLARE_MESSAGE_MAP()
};

// Applies what a controller handler answered: 0 keeps the dialog open, 1
// ends it with 8, 2 with IDCANCEL, 3 with IDOK and any other n with n.
// Whether the dialog ends.
bool ApplyHandlerResult(CDialog& dialog, std::int32_t result);

}  // namespace zandrel
