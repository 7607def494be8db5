// The page factory through which the controller obtains every page. Each
// creator returns a new page that the caller runs once and hands back with
// DestroyUI; every creator also takes the controller, which the page keeps
// (without owning it) to call the controller's handlers and stop poll.
#pragma once

#include <cstdint>

#include "controller/LogonRecords.h"
#include "controller/WinLogonEngine.h"
#include "controller/pages/LogonUIPages.h"
#include "controller/pages/PageData.h"
#include "unmanaged/exceptions/Message.h"

namespace zandrel {

class LogonAppController;

class LogonUIProvider {
 public:
  virtual ~LogonUIProvider() = default;

  // Shows the catalogue page of the message's name (or of the name cut at
  // its last "::" when the full name is not in the catalogue) and returns
  // its page result.
  virtual std::int32_t ShowMessage(const Message& message, LogonAppController* controller) = 0;
  // The tile; it keeps the result cell and does not write it.
  virtual LogonUI_VistaLogon* CreateVistaLogon(std::int32_t* result,
                                               LogonAppController* controller) = 0;
  virtual LogonUI_FaceCapture* CreateFaceIdentification(LogonAppController* controller) = 0;
  virtual LogonUI_FaceCapture* CreateFaceEnrollment(LogonAppController* controller) = 0;
  virtual LogonUI_ProfileMgr_SelectOperation* CreateProfileMgr_SelectOperation(
      OperationChoice* choice, LogonAppController* controller) = 0;
  virtual LogonUI_ProfileMgr_Confirm* CreateProfileMgr_Confirm(ProfileMgrConfirmData* data,
                                                               LogonAppController* controller) = 0;
  virtual LogonUI_ProfileMgr_Logon* CreateProfileMgr_Logon(ProfileMgrLogonData* data,
                                                           LogonAppController* controller) = 0;
  virtual LogonUI_ProfileMgr_SelectAccount* CreateProfileMgr_SelectAccount(
      ProfileMgrSelectAccountData* data, LogonAppController* controller) = 0;
  virtual LogonUI_SelectAccountForLogon* CreateSelectAccountForLogon(
      SelectAccountForLogonData* data, LogonAppController* controller) = 0;
  // The page writes the typed password into the credentials.
  virtual LogonUI_SetNewPassword* CreateSetNewPassword(LogonCredentials* credentials,
                                                       LogonAppController* controller) = 0;
  virtual LogonUI_ProfileMgr_Manage* CreateProfileMgr_Manage(ProfileMgrManageData* data,
                                                             LogonAppController* controller) = 0;
  // The page writes the chosen setting into the record.
  virtual LogonUI_FaceSettingsBasic* CreateFaceSettingsBasic(FaceSettingsBasic* settings,
                                                             LogonAppController* controller) = 0;
  virtual LogonUI_StartUp* CreateStartUp(StartUpData* data, LogonAppController* controller) = 0;
  // Destroys a page made by this factory; a null page is ignored.
  virtual void DestroyUI(LogonUIWindow* page) = 0;
};

}  // namespace zandrel
