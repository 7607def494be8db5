/*
 * The identification variant of the capture page, which differs from its base in template, help
 * key and title.
 */
#include "pages/capture/CLogonUIMFC_FaceIdentification.h"

#include "controller/LogonAppController.h"
#include "messages/ResourceStrings.h"

namespace zandrel {

namespace {

constexpr UINT kIdentificationTemplate = 101;
constexpr unsigned kIdentificationTitle = 141;
constexpr unsigned kUnlockTitle = 178;

}  // namespace

CLogonUIMFC_FaceIdentification::CLogonUIMFC_FaceIdentification(LogonAppController* controller)
    : CLogonUIMFC_FaceCapture(controller, kIdentificationTemplate, kIdentificationTitle,
                              "LogonHelp_FaceCaptureRecog") {}

std::int32_t CLogonUIMFC_FaceIdentification::RunModal() try {
  return CLogonUIMFC_FaceCapture::RunModal();
} LOGONUI_PAGE_TRACE("FaceIdentification")

BOOL CLogonUIMFC_FaceIdentification::OnInitDialog() try {
  CLogonUIMFC_FaceCapture::OnInitDialog();
  LogonAppController& controller = *Controller();
  // Runs after the base class has set the standard title, which stays unless both conditions hold;
  // an unlock in another capture mode therefore keeps it. The string of kUnlockTitle is a format
  // that takes the account name.
  if (controller.GetUnlockMode() == LogonAppController::kUnlockScenario &&
      controller.GetCaptureMode() == LogonAppController::kCaptureForLogon) {
    SetWindowText((MakeFormat(kUnlockTitle) % controller.GetAccountName()).str().c_str());
  }
  return TRUE;
} LOGONUI_PAGE_TRACE("FaceIdentification")

}  // namespace zandrel
