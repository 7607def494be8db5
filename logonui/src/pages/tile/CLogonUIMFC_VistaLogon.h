// The logon tile: the small translucent window of the logon and lock
// screens with "LogOn with face" and "Administration", which show only
// while the mouse is over it. Twice a second it asks the service whether a
// flow of the user's session left work for the lock screen, lets go of a
// hover the mouse has left, and forces a repaint after it was starved.
// Whatever is chosen, the tile hides and runs the controller's wizard.
#pragma once

#include <cstdint>

#include "controller/pages/LogonUIPages.h"
#include "controls/CCmdButtonEx.h"
#include "dialogs/CLogonUIMFC_Dialog.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

class CLogonUIMFC_VistaLogon
    : public LogonUIPage<CLogonUIMFC_Dialog, LogonUI_VistaLogon, "VistaLogon"> {
 public:
  // The result cell is the factory's and is never written.
  CLogonUIMFC_VistaLogon(std::int32_t* result, LogonAppController* controller);

 protected:
  int OnCreate(CREATESTRUCTW* creation);
  BOOL OnInitDialog() override;
  void OnFaceLogon();
  void OnManager();
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnMouseHover(WPARAM, LPARAM);
  LRESULT OnMouseLeave(WPARAM, LPARAM);
  void OnTimer(UINT_PTR id);

 private:
  // Hides the tile, runs the wizard flow (over the dimmed background on the
  // secure desktop) and shows the tile again.
  void RunWizard(std::int32_t type);
  // Whether the locked account has a face profile; a failure is logged and
  // leaves the flag as it was.
  void CheckEnrolment(const char* function);
  // Runs the wizard the service asked for; true when it ran.
  bool PollServiceMode();
  void WatchRepaint();
  void ForceRepaint();
  void EnterHover();
  void LeaveHover();
  void UpdateButtons();
  bool CursorOutside() const;
  bool InUnlockMode() const;

  std::int32_t* result_;
  DialogStyle restStyle_;
  DialogStyle hoverStyle_;
  CCmdButtonEx faceLogonButton_;
  CCmdButtonEx managerButton_;
  bool hovered_ = false;
  UINT_PTR tileTimer_ = 0;
  DWORD lastTick_;
  unsigned lateTicks_ = 0;
  bool faceLogonUnavailable_ = false;
  bool enrolmentCheckFailed_ = false;
  // The tile timer fires inside the wizard's modal loops too; a mode poll
  // there would open a second wizard inside the first.
  bool wizardRunning_ = false;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
