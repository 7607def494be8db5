/*
 * The enrolment variant of the capture page, with its own template, title and help key, and with
 * the text for switched-off liveness detection blanked.
 */
#include "pages/capture/CLogonUIMFC_FaceEnrollment.h"

namespace zandrel {

namespace {

constexpr UINT kEnrollmentTemplate = 119;
constexpr unsigned kEnrollmentTitle = 140;

}  // namespace

CLogonUIMFC_FaceEnrollment::CLogonUIMFC_FaceEnrollment(LogonAppController* controller)
    : CLogonUIMFC_FaceCapture(controller, kEnrollmentTemplate, kEnrollmentTitle,
                              "LogonHelp_FaceCaptureEnroll") {}

std::int32_t CLogonUIMFC_FaceEnrollment::RunModal() try {
  return CLogonUIMFC_FaceCapture::RunModal();
} LOGONUI_PAGE_TRACE("FaceEnrollment")

BOOL CLogonUIMFC_FaceEnrollment::OnInitDialog() try {
  CLogonUIMFC_FaceCapture::OnInitDialog();
  // Must follow the base call, whose OnInitDialog loads this text.
  livenessOffText_.clear();
  return TRUE;
} LOGONUI_PAGE_TRACE("FaceEnrollment")

}  // namespace zandrel
