// The handlers behind both face capture pages: the camera list, pausing and
// resuming the capture, the 40 ms poll with the enrolment quality gate and
// the recognition of a completed capture, and the capture failures.
#include <algorithm>
#include <limits>

#include "app/FlowSites.h"
#include "controller/LogonAppController.h"
#include "unmanaged/exceptions/ExceptionLog.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

// The service's camera count as the page's count; a count past what the
// page can number is cut.
std::int32_t PageCount(std::size_t count) {
  return static_cast<std::int32_t>(
      std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

// The service's camera index as the page's; "no camera" (all ones) and
// anything the page cannot number become -1, the page's "none".
std::int32_t PageIndex(std::size_t index) {
  return index > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
             ? -1
             : static_cast<std::int32_t>(index);
}

// The page's "none" (-1) as the service's "no camera".
std::size_t ServiceIndex(std::int32_t index) {
  return index < 0 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(index);
}

}  // namespace

std::int32_t LogonAppController::KeepPageException(const Exception& failure) {
  ClearThrowSiteTrace();
  pending_ = MakeExceptionLog(failure);
  return kPageBack;
}

void LogonAppController::PauseCapture(LogonUI_FaceCapture& page) {
  if (!running_) return;
  running_ = false;
  page.StopCaptureTimer();
  GetFaceCaptureControl()->Stop();
  page.DisableOK();
}

void LogonAppController::ResumeCapture(LogonUI_FaceCapture& page) {
  page.StartCaptureTimer();
  running_ = true;
  // Enrolment starts its operation with the user's OK.
  if (captureMode_ != kCaptureForEnrolment) {
    page.DisableOK();
    GetFaceCaptureControl()->StartOperation();
  }
}

std::int32_t LogonAppController::FaceCapture_OnOpen(LogonUI_FaceCapture& page) try {
  if (captureMode_ == kCaptureForLogon && unlockMode_ == kUnlockScenario &&
      accountToVerify_.GetStrSid().empty()) {
    GetEngine()->GetLastLockedWinAccount(accountToVerify_);
  }
  running_ = false;
  try {
    FaceCaptureControl& capture = *GetFaceCaptureControl();
    page.ResetCameraList();
    page.AddCameraNames(PageCount(capture.EnumerateCameras()));
    page.SelectCamera(PageIndex(capture.GetDefaultCamera()));
    page.EnableCameraList();
  } catch (const LogonException& failure) {
    ZANDREL_REPORT_CAUGHT(flowsites::kFaceCaptureOnOpen);
    return FaceCapture_OnLogonException(page, failure);
  } catch (const Exception& failure) {
    // Without cameras the page has nothing to offer.
    KeepPageException(failure);
    return kPageExit;
  }
  return FaceCapture_OnCameraSelected(page);
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::FaceCapture_OnRefreshCameras(LogonUI_FaceCapture& page) try {
  try {
    PauseCapture(page);
    page.AddCameraNames(PageCount(GetFaceCaptureControl()->EnumerateCameras()));
  } catch (const LogonException& failure) {
    ZANDREL_REPORT_CAUGHT(flowsites::kFaceCaptureOnRefreshCameras);
    return FaceCapture_OnLogonException(page, failure);
  }
  // The capture stays stopped until a camera is chosen.
  return kPageStay;
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::FaceCapture_OnCameraSelected(LogonUI_FaceCapture& page) try {
  PauseCapture(page);
  try {
    GetFaceCaptureControl()->SetCaptureCamera(ServiceIndex(page.GetSelectedCamera()));
  } catch (const LogonException& failure) {
    ZANDREL_REPORT_CAUGHT(flowsites::kFaceCaptureOnCameraSelected);
    return FaceCapture_OnLogonException(page, failure);
  }
  ResumeCapture(page);
  return kPageStay;
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::FaceCapture_OnCommandBegin(LogonUI_FaceCapture& page) try {
  savedRunning_ = running_;
  PauseCapture(page);
  return kPageStay;
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::FaceCapture_OnCommandEnd(LogonUI_FaceCapture& page) try {
  if (savedRunning_) ResumeCapture(page);
  return kPageStay;
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::FaceCapture_OnOK(LogonUI_FaceCapture& page) try {
  page.DisableOK();
  GetFaceCaptureControl()->StartOperation();
  return kPageStay;
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

std::int32_t LogonAppController::FaceCapture_OnCaptureTimer(LogonUI_FaceCapture& page) try {
  try {
    const CaptureCombinedResult poll = GetFaceCaptureControl()->CaptureCombined();
    // The flag byte set means the face record says nothing about this
    // picture: the button keeps its state.
    if (captureMode_ == kCaptureForEnrolment && poll.flag == 0) {
      if (EnrolmentStartAllowed(poll.face)) {
        page.EnableOK();
      } else {
        page.DisableOK();
      }
    }
    if (poll.status == kCaptureCompleted) {
      // Enrolment takes the capture as it is; its picture is not shown.
      if (captureMode_ == kCaptureForEnrolment || RecogniseCapture()) return kPageOK;
    }
    if (poll.picture && !poll.picture->empty()) {
      page.SetPicture(poll.face, BitmapOfPicture(poll.picture), livenessOn_);
    }
    return kPageStay;
  } catch (const LogonException& failure) {
    ZANDREL_REPORT_CAUGHT(flowsites::kFaceCaptureOnCaptureTimer);
    return FaceCapture_OnLogonException(page, failure);
  } catch (const Exception&) {
    // One failed poll (a time-out, a broken picture) is not the end of the
    // capture: the next tick polls again.
    ZANDREL_REPORT_CAUGHT(flowsites::kFaceCaptureOnCaptureTimer);
    return kPageStay;
  }
} catch (const Exception& failure) {
  return KeepPageException(failure);
}
ZANDREL_CATCH_ALL_TRACE

bool LogonAppController::RecogniseCapture() {
  WinLogonEngine& engine = *GetEngine();
  const bool cached = engine.IsCaptureCached();
  if (captureMode_ == kCaptureForManagerLogon ||
      (captureMode_ == kCaptureForLogon && unlockMode_ == kUnlockScenario)) {
    // A locked workstation opens only for its own account: verified, never
    // identified among all profiles.
    const std::wstring sid =
        captureMode_ == kCaptureForManagerLogon ? managerAccountSid_ : accountToVerify_.GetStrSid();
    std::int32_t profileId = 0;
    LogonCredentials match;
    if (cached) {
      engine.VerifyCached(sid, profileId, match);
    } else {
      engine.Verify(GetFaceCaptureControl()->ExportResult(), sid, profileId, match);
    }
    if (match.sid.empty()) return false;
    matchIds_.assign(1, profileId);
    matches_.assign(1, match);
    return true;
  }
  if (captureMode_ != kCaptureForLogon) return false;
  if (cached) {
    engine.IdentifyCached(matchIds_, matches_);
  } else {
    engine.Identify(GetFaceCaptureControl()->ExportResult(), matchIds_, matches_);
  }
  return !matches_.empty();
}

std::int32_t LogonAppController::FaceCapture_OnLogonException(LogonUI_FaceCapture& page,
                                                              const LogonException& failure) {
  // As around a help command; a failure of these steps reaches the
  // handler's caller.
  savedRunning_ = running_;
  PauseCapture(page);
  pending_ = MakeExceptionLog(failure);
  const std::int32_t error =
      failure.GetData() ? Exception::GetDataInt(texts::kError, failure.GetData()->Values()) : 0;
  switch (error) {
    case 1:
      ShowPendingException();
      if (savedRunning_) ResumeCapture(page);
      return kPageStay;
    case 2:
    case 3:
    case 4:
      // The camera is gone or unusable: the user chooses again.
      page.ResetCameraList();
      ShowPendingException();
      page.EnableCameraList();
      return kPageStay;
    default:
      return kPageBack;
  }
}

}  // namespace zandrel
