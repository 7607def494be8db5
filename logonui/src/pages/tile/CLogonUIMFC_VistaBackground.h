// The dimmed full-screen window over which the tile runs the wizard on the
// secure desktop: black at alpha 150, starting the wizard 300 ms after it
// appears and ending when the wizard flow returns.
#pragma once

#include <cstdint>

#include "dialogs/OpenDialogStack.h"
#include "platform/mfc/Dialog.h"

namespace zandrel {

class LogonAppController;

class CLogonUIMFC_VistaBackground : public CDialog {
 public:
  // Takes the newest page of the thread as its parent and joins the open
  // dialogs; the controller is kept, not owned.
  CLogonUIMFC_VistaBackground(std::int32_t wizardType, LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  void OnShowWindow(BOOL show, UINT status);
  void OnTimer(UINT_PTR id);
  LRESULT OnRunWizard(WPARAM, LPARAM);

 private:
  std::int32_t wizardType_;
  LogonAppController* controller_;
  bool started_ = false;
  UINT_PTR startTimer_ = 0;
  open_dialogs::Entry openDialog_{this};

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
