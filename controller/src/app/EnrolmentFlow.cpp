// Enrolment of a new face profile for an account whose credentials the user
// has proved: capture, confirmation, registration, congratulation.
#include "controller/FaceCaptureReservation.h"
#include "controller/LogonAppController.h"
#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

std::int32_t LogonAppController::EnrollFaceProfile(const LogonCredentials& credentials) try {
  WinLogonEngine& engine = *GetEngine();
  FaceCaptureControl& capture = *GetFaceCaptureControl();
  livenessOn_ = engine.IsLifeDetectionOn(kLivenessForEnrolment);
  FaceCaptureReservation reservation(capture);
  const std::int32_t result = [&] {
    capture.SetMode(kCaptureModeEnrolment);
    std::int32_t pageResult =
        HoldPage(GetLogonUIProvider()->CreateFaceEnrollment(this))->RunModal();
    if (pageResult != kPageOK) return pageResult;
    // An engine that keeps the capture registers it in place; any other
    // needs the captured face's bytes.
    const bool cached = engine.IsCaptureCached();
    const PictureBytes face = cached ? PictureBytes() : capture.ExportResult();
    ProfileMgrConfirmData confirmation{capture.ExportCapturedFacePicture(), credentials, 0};
    pageResult =
        HoldPage(GetLogonUIProvider()->CreateProfileMgr_Confirm(&confirmation, this))->RunModal();
    if (pageResult != kPageOK) return pageResult;
    if (cached) {
      engine.RegisterNewProfileCached(credentials);
    } else {
      engine.RegisterNewProfile(credentials, face);
    }
    GetLogonUIProvider()->ShowMessage(Message("LogonInfo_CongratulateFaceProfileEnrolled"), this);
    return pageResult;
  }();
  reservation.Release();
  return result;
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
