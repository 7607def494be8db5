// The faces the service keeps for one account, as a row of thumbnails, with
// "Delete face" and "Register face"; the controller's handlers decide what
// either button does to the page.
#pragma once

#include "controller/pages/LogonUIPages.h"
#include "controller/pages/ManagerWizardData.h"
#include "controls/CCmdButtonEx.h"
#include "dialogs/CLogonUIMFC_Wizard.h"
#include "dialogs/LogonUIPage.h"
#include "pages/manager/Thumbnails.h"
#include "platform/mfc/ListCtrl.h"

namespace zandrel {

class CLogonUIMFC_ProfileMgr_Manage
    : public LogonUIPage<CLogonUIMFC_Wizard, LogonUI_ProfileMgr_Manage, "ProfileMgr_Manage"> {
 public:
  // The block's pictures are replaced by their thumbnails.
  CLogonUIMFC_ProfileMgr_Manage(ProfileMgrManageData* data, LogonAppController* controller);

  ProfileMgrManageData* GetData() override { return data_; }

 protected:
  BOOL OnInitDialog() override;
  // The cancel command ends the page as Quit does, not as Back.
  void OnCancel() override;
  void OnGetDisplayInfo(NMHDR* header, LRESULT* result);
  void OnDeleteFace();
  void OnRegisterFace();

 private:
  void FillImageList();

  ProfileMgrManageData* data_;
  ThumbnailSize thumbnail_;
  CImageList images_;
  CListCtrl faces_;
  CCmdButtonEx deleteButton_;
  CCmdButtonEx registerButton_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
