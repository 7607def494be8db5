// The module's page factory with a record of what the controller asked of
// it: every page and message is the real one, and each is recorded as
// "create <kind>", "destroy <kind>" or "message <name>", so that the page
// tests can follow a flow over the real pages.
#pragma once

#include <map>
#include <string>

#include "fakepages/PageEvents.h"
#include "logonui/LogonUIMFC_Provider.h"

namespace zandrel {
class CLogonUIMFC_XPLogonWrap;
}

namespace logonuitest {

class RecordingPageFactory : public zandrel::LogonUIMFC_Provider, public fakepages::PageEvents {
 public:
  std::int32_t ShowMessage(const zandrel::Message& message,
                           zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_VistaLogon* CreateVistaLogon(std::int32_t* result,
                                                zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_FaceCapture* CreateFaceIdentification(
      zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_FaceCapture* CreateFaceEnrollment(
      zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_ProfileMgr_SelectOperation* CreateProfileMgr_SelectOperation(
      zandrel::OperationChoice* choice, zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_ProfileMgr_Confirm* CreateProfileMgr_Confirm(
      zandrel::ProfileMgrConfirmData* data, zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_ProfileMgr_Logon* CreateProfileMgr_Logon(
      zandrel::ProfileMgrLogonData* data, zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_ProfileMgr_SelectAccount* CreateProfileMgr_SelectAccount(
      zandrel::ProfileMgrSelectAccountData* data, zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_SelectAccountForLogon* CreateSelectAccountForLogon(
      zandrel::SelectAccountForLogonData* data, zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_SetNewPassword* CreateSetNewPassword(
      zandrel::LogonCredentials* credentials, zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_ProfileMgr_Manage* CreateProfileMgr_Manage(
      zandrel::ProfileMgrManageData* data, zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_FaceSettingsBasic* CreateFaceSettingsBasic(
      zandrel::FaceSettingsBasic* settings, zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_StartUp* CreateStartUp(zandrel::StartUpData* data,
                                          zandrel::LogonAppController* controller) override;
  void DestroyUI(zandrel::LogonUIWindow* page) override;

  // The XP wrap window, which its thread makes and destroys itself rather
  // than through the factory; recorded as "create XPLogonWrap" and
  // "destroy XPLogonWrap".
  zandrel::CLogonUIMFC_XPLogonWrap* CreateXPLogonWrap(zandrel::LogonAppController* controller);
  void DestroyXPLogonWrap(zandrel::CLogonUIMFC_XPLogonWrap* window);

 private:
  // Records "create <kind>" and keeps the page's kind until it is given
  // back.
  template <typename Page>
  Page* Made(const char* kind, Page* page);
  // Records "destroy <kind>" for a page made here.
  void Given(const void* whole);

  // The kind of each page not yet given back, by its whole object: a page
  // reaches DestroyUI through another of its bases than it left by.
  std::map<const void*, std::string> kinds_;
};

}  // namespace logonuitest
