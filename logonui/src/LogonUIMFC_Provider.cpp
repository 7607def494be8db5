/*
 * Turns each page request of the controller into a new page object, returned as the interface type
 * the controller works with. The Create methods that override the interface pass their arguments
 * to the page's constructor unchanged and keep no record of the page. The caller therefore holds
 * the only pointer handed out here and must give it back through DestroyUI exactly once. A failed
 * allocation shows as an exception from new, not as a null page. The XP wrap window stands apart,
 * owned by the smart pointer it is returned in.
 */
#include "logonui/LogonUIMFC_Provider.h"

#include "messages/ShowCatalogueMessage.h"
#include "pages/capture/CLogonUIMFC_FaceEnrollment.h"
#include "pages/capture/CLogonUIMFC_FaceIdentification.h"
#include "pages/logon/CLogonUIMFC_SelectAccountForLogon.h"
#include "pages/logon/CLogonUIMFC_SetNewPassword.h"
#include "pages/manager/CLogonUIMFC_FaceSettingsBasic.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Confirm.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Logon.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_Manage.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectAccount.h"
#include "pages/manager/CLogonUIMFC_ProfileMgr_SelectOperation.h"
#include "pages/manager/CLogonUIMFC_StartUp.h"
#include "pages/tile/CLogonUIMFC_VistaLogon.h"
#include "pages/xpwrap/CLogonUIMFC_XPLogonWrap.h"

namespace zandrel {

// The catalogue's return value goes back to the controller unchanged.
std::int32_t LogonUIMFC_Provider::ShowMessage(const Message& message,
                                              LogonAppController* controller) {
  return ShowCatalogueMessage(message, controller);
}

// This method writes nothing to result itself; the pointer goes to the page, so what it holds
// afterwards is up to the page.
LogonUI_VistaLogon* LogonUIMFC_Provider::CreateVistaLogon(std::int32_t* result,
                                                          LogonAppController* controller) {
  return new CLogonUIMFC_VistaLogon(result, controller);
}

// Identification and enrollment share one interface, so a caller can tell the two pages apart only
// by the method it called.
LogonUI_FaceCapture* LogonUIMFC_Provider::CreateFaceIdentification(
    LogonAppController* controller) {
  return new CLogonUIMFC_FaceIdentification(controller);
}

LogonUI_FaceCapture* LogonUIMFC_Provider::CreateFaceEnrollment(LogonAppController* controller) {
  return new CLogonUIMFC_FaceEnrollment(controller);
}

LogonUI_ProfileMgr_SelectOperation* LogonUIMFC_Provider::CreateProfileMgr_SelectOperation(
    OperationChoice* choice, LogonAppController* controller) {
  return new CLogonUIMFC_ProfileMgr_SelectOperation(choice, controller);
}

// The page chooses its template by the block's kind itself, so that the
// page and what it reads back from its controls always agree with it.
LogonUI_ProfileMgr_Confirm* LogonUIMFC_Provider::CreateProfileMgr_Confirm(
    ProfileMgrConfirmData* data, LogonAppController* controller) {
  return new CLogonUIMFC_ProfileMgr_Confirm(data, controller);
}

LogonUI_ProfileMgr_Logon* LogonUIMFC_Provider::CreateProfileMgr_Logon(
    ProfileMgrLogonData* data, LogonAppController* controller) {
  return new CLogonUIMFC_ProfileMgr_Logon(data, controller);
}

LogonUI_ProfileMgr_SelectAccount* LogonUIMFC_Provider::CreateProfileMgr_SelectAccount(
    ProfileMgrSelectAccountData* data, LogonAppController* controller) {
  return new CLogonUIMFC_ProfileMgr_SelectAccount(data, controller);
}

LogonUI_SelectAccountForLogon* LogonUIMFC_Provider::CreateSelectAccountForLogon(
    SelectAccountForLogonData* data, LogonAppController* controller) {
  return new CLogonUIMFC_SelectAccountForLogon(data, controller);
}

// The credentials are passed on by pointer; no copy is made here, so the page is given the
// caller's own object.
LogonUI_SetNewPassword* LogonUIMFC_Provider::CreateSetNewPassword(
    LogonCredentials* credentials, LogonAppController* controller) {
  return new CLogonUIMFC_SetNewPassword(credentials, controller);
}

LogonUI_ProfileMgr_Manage* LogonUIMFC_Provider::CreateProfileMgr_Manage(
    ProfileMgrManageData* data, LogonAppController* controller) {
  return new CLogonUIMFC_ProfileMgr_Manage(data, controller);
}

// Chooses its template by LivenessDetectionLevels itself, for the same
// reason as the confirmation.
LogonUI_FaceSettingsBasic* LogonUIMFC_Provider::CreateFaceSettingsBasic(
    FaceSettingsBasic* settings, LogonAppController* controller) {
  return new CLogonUIMFC_FaceSettingsBasic(settings, controller);
}

LogonUI_StartUp* LogonUIMFC_Provider::CreateStartUp(StartUpData* data,
                                                    LogonAppController* controller) {
  return new CLogonUIMFC_StartUp(data, controller);
}

// Every page interface derives from LogonUIWindow with a virtual
// destructor, so deleting through it destroys the whole page.
void LogonUIMFC_Provider::DestroyUI(LogonUIWindow* page) { delete page; }

// The returned pointer deletes the window through CDialog, so this object must not be passed to
// DestroyUI as well.
std::unique_ptr<CDialog> LogonUIMFC_Provider::CreateXPLogonWrap(LogonAppController* controller) {
  return std::make_unique<CLogonUIMFC_XPLogonWrap>(controller);
}

}  // namespace zandrel
