// The base of the wizard's pages and of the information pages: a skinned
// dialog with the wizard's looks, a main text and the back, next and exit
// buttons, placed in the middle of the screen. It ends with IDOK (next),
// IDCANCEL (back) or 8 (exit).
#pragma once

#include "controls/CCmdButtonEx.h"
#include "controls/CStaticBoxEx.h"
#include "dialogs/CLogonUIMFC_Dialog.h"

namespace zandrel {

class CLogonUIMFC_Wizard : public CLogonUIMFC_Dialog {
 public:
  // The template has the main text 1003 and the buttons IDCANCEL, IDOK and 8.
  CLogonUIMFC_Wizard(LogonAppController* controller, UINT templateId);

  std::int32_t RunModal() override;

 protected:
  // Pages call this first, then restyle or fill the controls.
  BOOL OnInitDialog() override;
  int OnCreate(CREATESTRUCTW* creation);
  void OnExit();
  // Centres the page on the screen and makes it topmost.
  virtual void PlaceWindow();

  CStaticBoxEx mainText_;
  CCmdButtonEx backButton_;
  CCmdButtonEx nextButton_;
  CCmdButtonEx exitButton_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
