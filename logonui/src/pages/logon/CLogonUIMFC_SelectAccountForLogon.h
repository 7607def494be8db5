// The choice among the accounts one recognised face belongs to: their names
// in a list and the face stored for the selected one beside it.
#pragma once

#include "controller/pages/LogonUIPages.h"
#include "controls/input/CListBoxEx.h"
#include "controls/input/CPictureBox.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

class CLogonUIMFC_SelectAccountForLogon
    : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_SelectAccountForLogon,
                         "SelectAccountForLogon"> {
 public:
  // The list shows the names held in the block, which outlives the window.
  CLogonUIMFC_SelectAccountForLogon(SelectAccountForLogonData* data,
                                    LogonAppController* controller);

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void OnSelectionChange();

 private:
  // The picture of the account at `index`; none when the block has fewer
  // pictures than accounts.
  void ShowPictureOf(int index);

  SelectAccountForLogonData* data_;
  CListBoxEx accounts_;
  CPictureBox picture_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
