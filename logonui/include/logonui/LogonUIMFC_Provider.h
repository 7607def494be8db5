// The page factory of the logon user interface: every page the controller
// asks for is made here as its page class, and given back here. It holds
// no state, so one object serves every thread.
#pragma once

#include <memory>

#include "controller/pages/LogonUIProvider.h"
#include "platform/mfc/Dialog.h"

namespace zandrel {

class LogonUIMFC_Provider : public LogonUIProvider {
 public:
  // Forwards to the message catalogue's display.
  std::int32_t ShowMessage(const Message& message, LogonAppController* controller) override;
  LogonUI_VistaLogon* CreateVistaLogon(std::int32_t* result,
                                       LogonAppController* controller) override;
  LogonUI_FaceCapture* CreateFaceIdentification(LogonAppController* controller) override;
  LogonUI_FaceCapture* CreateFaceEnrollment(LogonAppController* controller) override;
  LogonUI_ProfileMgr_SelectOperation* CreateProfileMgr_SelectOperation(
      OperationChoice* choice, LogonAppController* controller) override;
  // Template 120 for the confirmation of a deletion (kind 2), 118 otherwise.
  LogonUI_ProfileMgr_Confirm* CreateProfileMgr_Confirm(ProfileMgrConfirmData* data,
                                                       LogonAppController* controller) override;
  LogonUI_ProfileMgr_Logon* CreateProfileMgr_Logon(ProfileMgrLogonData* data,
                                                   LogonAppController* controller) override;
  LogonUI_ProfileMgr_SelectAccount* CreateProfileMgr_SelectAccount(
      ProfileMgrSelectAccountData* data, LogonAppController* controller) override;
  LogonUI_SelectAccountForLogon* CreateSelectAccountForLogon(
      SelectAccountForLogonData* data, LogonAppController* controller) override;
  LogonUI_SetNewPassword* CreateSetNewPassword(LogonCredentials* credentials,
                                               LogonAppController* controller) override;
  LogonUI_ProfileMgr_Manage* CreateProfileMgr_Manage(ProfileMgrManageData* data,
                                                     LogonAppController* controller) override;
  // Template 249 (four levels) while LivenessDetectionLevels, read as an
  // unsigned number, is below 6; 219 (seven levels) otherwise.
  LogonUI_FaceSettingsBasic* CreateFaceSettingsBasic(FaceSettingsBasic* settings,
                                                     LogonAppController* controller) override;
  LogonUI_StartUp* CreateStartUp(StartUpData* data, LogonAppController* controller) override;
  void DestroyUI(LogonUIWindow* page) override;
  // The XP wrap window over msgina's logon dialog (template 237), bound to
  // the controller. It is no page of the flows: the XP wrap thread runs it
  // modally, and letting go of it destroys it.
  static std::unique_ptr<CDialog> CreateXPLogonWrap(LogonAppController* controller);
};

}  // namespace zandrel
