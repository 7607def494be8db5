// A page factory for controller tests. Its pages run a script instead of a
// window, in the order a real page calls the controller: the tile checks the
// locked account's enrolment when it opens; then every tick of a page polls
// the stop flag, the tile also polls the application mode in unlock mode,
// and the script's step runs; a step answering 0 stays for another tick.
// Everything the controller asks of the factory is recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controller/LogonAppController.h"
#include "controller/pages/LogonUIProvider.h"
#include "fakepages/PageEvents.h"

namespace fakepages {

// One tick of a page: its result, 0 to stay. `data` is the page's parameter
// block (null for pages without one).
using PageStep = std::function<std::int32_t(zandrel::LogonAppController& controller, void* data)>;

// One step per tick, in order; a page that outlives its steps is a broken
// script and ends with 1.
PageStep Sequence(std::vector<PageStep> steps);

// Page kinds are the factory operations' names without "Create"
// ("VistaLogon", "StartUp", ...); "Message" scripts ShowMessage.
class FakePageFactory : public zandrel::LogonUIProvider, public PageEvents {
 public:
  // Scripts the next page of the kind; pages of a kind take their scripts in
  // order. An unscripted page ends with 1 at its first tick; an unscripted
  // message answers 3.
  void Script(const std::string& kind, PageStep step);
  void Script(const std::string& kind, std::int32_t result);

  // Its events add "run <kind>" and the tile's "appmode <mode>".
  // Pages created and not yet given back.
  int LivePages() const { return livePages_; }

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

  // Used by the pages.
  PageStep NextStep(const std::string& kind);

 private:
  template <typename Page>
  Page* Make(const std::string& kind, zandrel::LogonAppController* controller, void* data);

  std::map<std::string, std::deque<PageStep>> scripts_;
  int livePages_ = 0;
};

}  // namespace fakepages
