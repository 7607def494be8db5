// The wizard's work on face profiles: a new profile for an account proved by
// its password, the list of an account's faces with capture and deletion,
// and the manage page's buttons.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/ManagerWizard.h"
#include "app/PageIndex.h"
#include "controller/FaceCaptureReservation.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

// The manager's logon page for face management.
constexpr std::int32_t kManageFacesLogon = 0;
// The confirmation page asking for a deletion.
constexpr std::int32_t kConfirmDeletion = 2;
constexpr char kFaceDeletedMessage[] = "LogonInfo_CongratulateFaceDeleted";

}  // namespace

void ManagerWizard::RunNewProfile() {
  FaceCaptureReservation capture(*controller_.GetFaceCaptureControl());
  controller_.SetCaptureMode(LogonAppController::kCaptureForEnrolment);
  while (!ended_ && !Stopped() && lastResult_ != kPageExit && lastResult_ != kPageBack) {
    ProfileMgrSelectAccountData data;
    Engine().GetLoginsForNew(data.accounts);
    const auto page =
        controller_.HoldPage(Pages().CreateProfileMgr_SelectAccount(&data, &controller_));
    controller_.ShowPendingException();
    // On a locked workstation the page opens on the locked account.
    const std::wstring& lockedSid = controller_.GetAccountToVerify().GetStrSid();
    if (!lockedSid.empty()) {
      const auto locked =
          std::find_if(data.accounts.begin(), data.accounts.end(),
                       [&](const LogonAccount& account) { return account.sid == lockedSid; });
      if (locked != data.accounts.end()) {
        data.selected = static_cast<std::int32_t>(locked - data.accounts.begin());
      }
    }
    EnrolChosenAccount(*page, data);
  }
  capture.Release();
}

void ManagerWizard::EnrolChosenAccount(LogonUI_ProfileMgr_SelectAccount& page,
                                       ProfileMgrSelectAccountData& data) {
  while (!Stopped() && lastResult_ != kPageExit) {
    controller_.ShowPendingException();
    lastResult_ = page.RunModal();
    if (lastResult_ == kPageExit || lastResult_ == kPageBack) return;
    // No account to enrol (the service listed none): as if the user went
    // back.
    if (!IndexWithin(data.selected, data.accounts.size())) {
      lastResult_ = kPageBack;
      return;
    }
    LogonCredentials credentials;
    static_cast<LogonAccount&>(credentials) = data.accounts[data.selected];
    credentials.password = data.password;
    try {
      Engine().ValidateCredentials(credentials);
    } catch (const CredentialsValidationException& refusal) {
      // Shown when the page comes back, with the same account selected.
      controller_.KeepPageException(refusal);
      continue;
    }
    lastResult_ = controller_.EnrollFaceProfile(credentials);
    if (lastResult_ != kPageOK) continue;
    if (startType_ == kWizardStartUp) {
      // The start-up wizard logs the user on with the account just enrolled.
      controller_.OnLogonCredentials(credentials);
      ended_ = true;
      return;
    }
    lastResult_ = kPageBack;
    firstPass_ = false;
    return;
  }
}

void ManagerWizard::RunManageFaces() {
  LogonCredentials credentials;
  lastResult_ = controller_.Logon(kManageFacesLogon, credentials);
  while (!Stopped() && (lastResult_ == kPageOK || lastResult_ == kPageStay)) {
    controller_.ShowPendingException();
    ProfileMgrManageData data;
    data.account = credentials;
    std::vector<std::int32_t> profileIds;
    Engine().GetGuards(credentials.sid, profileIds);
    for (const std::int32_t id : profileIds) data.pictures.push_back(Engine().ExportPicture(id));
    const auto page = controller_.HoldPage(Pages().CreateProfileMgr_Manage(&data, &controller_));
    lastResult_ = page->RunModal();
    if (Stopped() || lastResult_ != kPageOK) continue;
    if (data.operation == kManageCaptureFace) {
      controller_.SetCaptureMode(LogonAppController::kCaptureForEnrolment);
      lastResult_ = controller_.EnrollFaceProfile(credentials);
      if (lastResult_ == kPageOK) firstPass_ = false;
    } else if (data.operation == kManageDeleteFace) {
      // The selection indexes the profile ids; without one the page returns.
      lastResult_ = IndexWithin(data.selected, profileIds.size())
                        ? DeleteFace(credentials, profileIds[data.selected])
                        : kPageStay;
    }
  }
}

std::int32_t ManagerWizard::DeleteFace(const LogonCredentials& credentials,
                                       std::int32_t profileId) {
  ProfileMgrConfirmData data;
  data.picture = Engine().ExportPicture(profileId);
  data.account = credentials;
  data.kind = kConfirmDeletion;
  const auto page = controller_.HoldPage(Pages().CreateProfileMgr_Confirm(&data, &controller_));
  if (page->RunModal() != kPageOK) return kPageStay;
  const bool deleted = Engine().DeleteProfile(credentials, profileId);
  Pages().ShowMessage(Message(kFaceDeletedMessage), &controller_);
  // Back to the choice of operations, or to the remaining faces.
  return deleted ? kPageBack : kPageStay;
}

std::int32_t LogonAppController::ProfileMgr_Manage_OnCaptureFace(
    LogonUI_ProfileMgr_Manage& page) try {
  page.GetData()->operation = kManageCaptureFace;
  return kPageOK;
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::ProfileMgr_Manage_OnDeleteFace(
    LogonUI_ProfileMgr_Manage& page) try {
  ProfileMgrManageData& data = *page.GetData();
  if (!IndexWithin(data.selected, data.pictures.size())) return kPageStay;
  data.operation = kManageDeleteFace;
  return kPageOK;
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
