// The page factory of the logon user interface's tests: the scripted fake
// factory, except that messages are shown through the real catalogue on the
// real information pages. Page kinds switch from fake to real here as their
// pages are built, so the controller's flows run over real pages.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "controller/IPCLogonClientAppController.h"
#include "fakepages/FakePageFactory.h"
#include "fakepages/TestAppController.h"

namespace logonuitest {

class CataloguePageFactory : public fakepages::FakePageFactory {
 public:
  // Records "message <name>" as the fake factory does, then shows it.
  std::int32_t ShowMessage(const zandrel::Message& message,
                           zandrel::LogonAppController* controller) override;
  // The real tile, recorded as "create VistaLogon" and "destroy VistaLogon".
  zandrel::LogonUI_VistaLogon* CreateVistaLogon(std::int32_t* result,
                                                zandrel::LogonAppController* controller) override;
  // The real capture pages, recorded as the other real pages are.
  zandrel::LogonUI_FaceCapture* CreateFaceIdentification(
      zandrel::LogonAppController* controller) override;
  zandrel::LogonUI_FaceCapture* CreateFaceEnrollment(
      zandrel::LogonAppController* controller) override;

  // The real pages of the profile manager, the account choice, the new
  // password, the liveness settings and the welcome.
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
  // Records "create <kind>" for the real pages too; gives back real and
  // fake pages alike.
  void DestroyUI(zandrel::LogonUIWindow* page) override;

 private:
  template <typename Page, typename Data>
  Page* MakeReal(const char* kind, Data* data, zandrel::LogonAppController* controller);
  // Records "create <kind>" and keeps the page's kind for DestroyUI.
  template <typename Page>
  Page* Remember(const char* kind, Page* page);

  // The kind of each real page not yet given back, by its whole object.
  std::map<const void*, std::string> realKinds_;
};

// A controller over the catalogue factory whose settings come from a map.
class CatalogueAppController
    : public zandrel::IPCLogonClientAppController<CataloguePageFactory> {
 public:
  void OnLogonCredentials(zandrel::LogonCredentials) override {}
  zandrel::SettingsProfiler* GetSettingsProfiler() override { return &profiler; }

  // Keeps a failure named `messageId` for ShowPendingException, as a flow's
  // handler does.
  void KeepFailure(const char* messageId);

  fakepages::MapSettingsProfiler profiler;
};

}  // namespace logonuitest
