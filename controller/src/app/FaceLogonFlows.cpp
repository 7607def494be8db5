// Turning a face into the credentials of a Windows account: the face logon
// and the profile manager's logon, with the new password that the service
// needs when the one it stores no longer works.
#include <algorithm>

#include "app/FlowSites.h"
#include "app/PageIndex.h"
#include "controller/FaceCaptureReservation.h"
#include "controller/LogonAppController.h"
#include "unmanaged/exceptions/ExceptionLog.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

constexpr char kNoFaceProfiles[] = "LogonInfo_NoFaceProfilesRegisteredForLogon";
constexpr char kFaceNotVerified[] = "LogonInfo_FaceNotVerifiedForMgrLogon";
constexpr std::int32_t kManagementLogon = 0;

}  // namespace

std::int32_t LogonAppController::IdentifyForLogon() try {
  matches_.clear();
  matchIds_.clear();
  selectedMatch_ = 0;
  WinLogonEngine& engine = *GetEngine();
  if (engine.Empty()) {
    GetLogonUIProvider()->ShowMessage(Message(kNoFaceProfiles), this);
    return kPageBack;
  }
  livenessOn_ = engine.IsLifeDetectionOn(kLivenessForLogon);
  GetFaceCaptureControl()->SetMode(kCaptureModeRecognition);
  std::int32_t result = HoldPage(GetLogonUIProvider()->CreateFaceIdentification(this))->RunModal();
  // The capture handlers end the page with OK only on a match.
  if (result == kPageOK && matches_.empty()) result = kPageBack;
  if (result != kPageOK) return result;

  SelectAccountForLogonData choice;
  for (std::size_t i = 0; i < matches_.size(); ++i) {
    choice.accounts.push_back(matches_[i]);
    // A match the service sent without its profile id has no picture.
    choice.pictures.push_back(i < matchIds_.size() ? engine.ExportPicture(matchIds_[i])
                                                   : SharedBitmap());
  }
  if (matches_.size() >= 2) {
    result = HoldPage(GetLogonUIProvider()->CreateSelectAccountForLogon(&choice, this))->RunModal();
  }
  if (result != kPageOK) return result;
  if (!IndexWithin(choice.selected, matches_.size())) return kPageBack;
  selectedMatch_ = static_cast<std::size_t>(choice.selected);

  try {
    engine.ValidateCredentials(matches_[selectedMatch_]);
  } catch (const CredentialsValidationException& refusal) {
    ZANDREL_REPORT_CAUGHT(flowsites::kIdentifyForLogon);
    if (refusal.GetReason() == kCredentialsNewPasswordNeeded) {
      return AskForNewPassword(matches_[selectedMatch_], flowsites::kIdentifyForLogon);
    }
    // The service knows why it refused and still lets the account log on:
    // the user is told, the credentials go on.
    GetLogonUIProvider()->ShowMessage(*MakeExceptionLog(refusal), this);
  }
  return kPageOK;
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::AskForNewPassword(LogonCredentials& match, const char* function) {
  LogonCredentials typed = match;
  for (;;) {
    const auto page = HoldPage(GetLogonUIProvider()->CreateSetNewPassword(&typed, this));
    const std::int32_t result = page->RunModal();
    if (result != kPageOK) return result;
    try {
      GetEngine()->SetCredentials(typed);
      match = typed;
      return kPageOK;
    } catch (const CredentialsValidationException&) {
      KeepCaughtException(SourceSite{__FILE__, __LINE__, function});
      ShowPendingException();
    }
  }
}

std::int32_t LogonAppController::Logon(std::int32_t kind, LogonCredentials& credentials) try {
  WinLogonEngine& engine = *GetEngine();
  livenessOn_ = engine.IsLifeDetectionOn(kLivenessForLogon);
  ProfileMgrLogonData data;
  data.kind = kind;
  if (kind == kManagementLogon) {
    engine.GetLoginsForManagement(data.accounts);
  } else {
    engine.GetLoginsForSettings(data.accounts);
  }
  // One page for every pass, so that it comes back with the user's input.
  const auto page = HoldPage(GetLogonUIProvider()->CreateProfileMgr_Logon(&data, this));
  std::int32_t result = kPageOK;
  bool done = false;
  while (!done && !IsStopRequested() && result != kPageExit && result != kPageBack) {
    ShowPendingException();
    result = page->RunModal();
    if (result == kPageExit || result == kPageBack) break;
    if (!IndexWithin(data.selected, data.accounts.size())) {
      result = kPageBack;
    } else if (data.byFace == 0) {
      done = LogonByPassword(data, credentials);
    } else {
      result =
          LogonByFace(data.accounts[static_cast<std::size_t>(data.selected)], credentials, done);
    }
  }
  // A stop ends the loop after a pass that proved nothing: the page's OK
  // is no proof.
  return done || result != kPageOK ? result : kPageExit;
}
ZANDREL_CATCH_ALL_TRACE

bool LogonAppController::LogonByPassword(const ProfileMgrLogonData& data,
                                         LogonCredentials& credentials) {
  static_cast<LogonAccount&>(credentials) = data.accounts[static_cast<std::size_t>(data.selected)];
  credentials.password = data.password;
  try {
    GetEngine()->ValidateCredentials(credentials);
    return true;
  } catch (const CredentialsValidationException& refusal) {
    // Shown at the next pass, over the page that comes back.
    KeepPageException(refusal);
    return false;
  }
}

std::int32_t LogonAppController::LogonByFace(const LogonAccount& account,
                                             LogonCredentials& credentials, bool& done) {
  managerAccountSid_ = account.sid;
  FaceCaptureControl& capture = *GetFaceCaptureControl();
  FaceCaptureReservation reservation(capture);
  captureMode_ = kCaptureForManagerLogon;
  capture.SetMode(kCaptureModeRecognition);
  matches_.clear();
  matchIds_.clear();
  std::int32_t result = HoldPage(GetLogonUIProvider()->CreateFaceIdentification(this))->RunModal();
  if (result == kPageOK && !matches_.empty()) {
    const auto match =
        std::find_if(matches_.begin(), matches_.end(),
                     [&](const LogonCredentials& each) { return each.sid == account.sid; });
    if (match == matches_.end()) {
      auto notVerified = std::make_shared<Message>(kFaceNotVerified);
      notVerified->SetValue(L"LogonName", account.displayName);
      pending_ = std::move(notVerified);
    } else {
      selectedMatch_ = static_cast<std::size_t>(match - matches_.begin());
      try {
        GetEngine()->ValidateCredentials(*match);
        done = true;
      } catch (const CredentialsValidationException& refusal) {
        ZANDREL_REPORT_CAUGHT(flowsites::kLogon);
        if (refusal.GetReason() == kCredentialsNewPasswordNeeded) {
          result = AskForNewPassword(*match, flowsites::kLogon);
          done = true;
        } else {
          pending_ = MakeExceptionLog(refusal);
        }
      }
      if (done) credentials = *match;
    }
  }
  reservation.Release();
  return result;
}

}  // namespace zandrel
