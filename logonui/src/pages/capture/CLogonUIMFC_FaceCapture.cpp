/*
 * Runs the camera page as a shell around the controller: window events go to its FaceCapture_
 * handlers, which act on the page through operations such as AddCameraNames, SetPicture and
 * EnableOK. OnInitDialog attaches and places the controls before it lets the controller open the
 * capture. While captureTimerId_ is nonzero, the capture timer's ticks are passed on as well.
 * okEnabled_ mirrors the state of the Start button, so the code that changes one must change the
 * other.
 */
#include "pages/capture/CLogonUIMFC_FaceCapture.h"

#include "controller/LogonAppController.h"
#include "dialogs/PageMessages.h"
#include "messages/ResourceStrings.h"
#include "pages/capture/QualityBars.h"
#include "style/GlobalStyleProvider.h"

namespace zandrel {

namespace {

constexpr int kCameraLabel = 1041;
constexpr int kCameraList = 1043;
constexpr int kFaceView = 1011;

constexpr unsigned kChooseCameraText = 119;
constexpr unsigned kLivenessOnText = 139;
constexpr unsigned kLivenessOffText = 225;

// Client pixels of the view and the bars, whatever the template's dialog
// units come to.
constexpr RECT kFaceViewPlace{57, 81, 320, 240};
// With the view spanning x 57 to 377, the first two bars stand to its left, ending at x 26 and 47,
// and the third stands 20 pixels to its right.
constexpr POINT kBarPlaces[] = {{9, 79}, {30, 79}, {397, 79}};
constexpr SIZE kBarSize{17, 117};

}  // namespace

BEGIN_MESSAGE_MAP(CLogonUIMFC_FaceCapture, CLogonUIMFC_Dialog)
ON_WM_CREATE()
ON_WM_TIMER()
ON_CONTROL(CBN_DROPDOWN, kCameraList, OnCameraListDropDown)
ON_CONTROL(CBN_CLOSEUP, kCameraList, OnCameraListCloseUp)
ON_COMMAND(kHelpCommand, OnHelpCommand)
ON_COMMAND(kHelpButton, OnHelpCommand)
END_MESSAGE_MAP()

CLogonUIMFC_FaceCapture::CLogonUIMFC_FaceCapture(LogonAppController* controller,
                                                 UINT templateId, unsigned titleId,
                                                 std::string helpKey)
    : LogonUIPage(controller, templateId), titleId_(titleId) {
  SetHelpKey(std::move(helpKey));
}

// Takes the page back to having no camera. It uses DisableStart and not DisableOK, which would do
// nothing if okEnabled_ were already false.
void CLogonUIMFC_FaceCapture::ResetCameraList() try {
  cameraList_.ResetContent();
  cameraList_.SetWindowText(LoadResourceString(kChooseCameraText).c_str());
  cameraList_.EnableWindow(FALSE);
  DisableStart();
  faceView_.Clear();
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::AddCameraNames(std::int32_t count) try {
  // Names go in by camera index, so in a list that was empty and does not sort, the position of a
  // name is also its camera index. A count of zero or less adds nothing.
  for (std::int32_t index = 0; index < count; ++index) {
    const std::wstring name =
        Controller()->GetFaceCaptureControl()->GetCameraName(static_cast<std::size_t>(index));
    cameraList_.AddString(name.c_str());
  }
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::SelectCamera(std::int32_t index) try {
  // The view is cleared first, or the last picture of the previous camera would stand under the
  // new name.
  faceView_.Clear();
  cameraList_.SetCurSel(index);
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::EnableCameraList() try {
  cameraList_.EnableWindow(TRUE);
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::StartCaptureTimer() try {
  // A failed SetTimer gives 0, which the rest of the page reads as no timer running.
  captureTimerId_ = SetTimer(kCaptureTimer, kCapturePeriodMs);
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::StopCaptureTimer() try {
  if (captureTimerId_ == 0) return;
  KillTimer(captureTimerId_);
  captureTimerId_ = 0;
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::Reserved() {}

// Gives -1 (CB_ERR) while no camera is selected.
std::int32_t CLogonUIMFC_FaceCapture::GetSelectedCamera() try {
  return cameraList_.GetCurSel();
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::SetPicture(FaceDetectionData face, SharedBitmap picture,
                                         bool livenessOn) try {
  // The page stores the record and the bitmap first and feeds the view and the bars from its
  // members; `picture` is empty-handed after the move and must not be read below. Bar 0 shows
  // quality[0] and so on, in the order of CaptureQualityBars.
  detection_ = face;
  picture_ = std::move(picture);
  faceView_.SetPicture(detection_, livenessOn ? livenessOnText_ : livenessOffText_, picture_);
  for (std::size_t bar = 0; bar < qualityBars_.size(); ++bar) {
    qualityBars_[bar].SetValue(detection_.quality[bar]);
  }
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::EnableOK() try {
  // Repeated calls stop here, so the button's window is touched only when the state changes.
  if (okEnabled_) return;
  startButton_.EnableWindow(TRUE);
  okEnabled_ = true;
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::DisableOK() try {
  if (!okEnabled_) return;
  startButton_.EnableWindow(FALSE);
  okEnabled_ = false;
} LOGONUI_PAGE_TRACE("FaceCapture")

int CLogonUIMFC_FaceCapture::OnCreate(CREATESTRUCTW* creation) try {
  // The capture style is a default: one set earlier stays. It is fetched with the window's handle,
  // so it cannot be set in the constructor, and it is in place before the base class handles the
  // creation.
  if (!Style()) SetStyle(GlobalStyleProvider().GetCaptureDialogStyle(m_hWnd));
  return CLogonUIMFC_Dialog::OnCreate(creation);
} LOGONUI_PAGE_TRACE("FaceCapture")

BOOL CLogonUIMFC_FaceCapture::OnInitDialog() try {
  CLogonUIMFC_Dialog::OnInitDialog();
  AttachControls();
  PlaceControls();
  PlaceAtTopCentre();
  SetWindowText(LoadResourceString(titleId_).c_str());
  // The controls must be attached by now, since the handler may fill the list or change the
  // buttons through the page's operations.
  ApplyHandlerResult(*this, Controller()->FaceCapture_OnOpen(*this));
  livenessOnText_ = LoadResourceString(kLivenessOnText);
  livenessOffText_ = LoadResourceString(kLivenessOffText);
  return TRUE;
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::AttachControls() {
  StyleProvider& styles = GlobalStyleProvider();
  // Each style is set before its control is subclassed, so the control has its looks as soon as it
  // takes over the window.
  cameraList_.SetStyle(styles.GetDropDownListBoxStyle());
  cameraLabel_.SetStyle(styles.GetRightLabelStyle());
  cancelButton_.SetStyle(styles.GetCommandButtonStyle());
  startButton_.SetStyle(styles.GetStartButtonStyle());
  helpButton_.SetStyle(styles.GetHelpButtonStyle());
  cameraList_.SubclassDlgItem(kCameraList, this);
  cameraLabel_.SubclassDlgItem(kCameraLabel, this);
  cancelButton_.SubclassDlgItem(IDCANCEL, this);
  startButton_.SubclassDlgItem(IDOK, this);
  helpButton_.SubclassDlgItem(kHelpButton, this);
  faceView_.SubclassDlgItem(kFaceView, this);
  const auto bars = CaptureQualityBars();
  // The table is matched to the controls by index, so it needs at least as many entries as
  // qualityBars_ has; the span does not check.
  for (std::size_t bar = 0; bar < qualityBars_.size(); ++bar) {
    qualityBars_[bar].SubclassDlgItem(bars[bar].controlId, this);
  }
}

void CLogonUIMFC_FaceCapture::PlaceControls() {
  // The right and bottom fields of kFaceViewPlace hold a width and a height, as SetWindowPos takes
  // them: the view covers x 57 to 377 and y 81 to 321. HWND_BOTTOM puts the view and the bars
  // beneath the other controls.
  constexpr UINT kPlaceQuietly = SWP_NOREDRAW | SWP_NOACTIVATE;
  ::SetWindowPos(faceView_.m_hWnd, HWND_BOTTOM, kFaceViewPlace.left, kFaceViewPlace.top,
                 kFaceViewPlace.right, kFaceViewPlace.bottom, kPlaceQuietly);
  const auto bars = CaptureQualityBars();
  for (std::size_t bar = 0; bar < qualityBars_.size(); ++bar) {
    ::SetWindowPos(qualityBars_[bar].m_hWnd, HWND_BOTTOM, kBarPlaces[bar].x, kBarPlaces[bar].y,
                   kBarSize.cx, kBarSize.cy, kPlaceQuietly);
    qualityBars_[bar].SetBands(bars[bar].frameBitmap, bars[bar].bands);
  }
}

void CLogonUIMFC_FaceCapture::PlaceAtTopCentre() {
  // Without a frame the client area is the whole window.
  CRect client;
  GetClientRect(&client);
  // On a screen 1920 pixels wide, a client area of 400 gives 960 - 200 = 760. SM_CXSCREEN measures
  // the primary monitor.
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - client.Width() / 2;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, x, 0, 0, 0, SWP_NOSIZE);
}

void CLogonUIMFC_FaceCapture::OnTimer(UINT_PTR id) try {
  // A tick already queued when the timer was killed can still arrive; the zero id keeps it from
  // reaching the controller.
  if (id == kCaptureTimer && captureTimerId_ != 0) {
    ApplyHandlerResult(*this, Controller()->FaceCapture_OnCaptureTimer(*this));
    return;
  }
  CLogonUIMFC_Dialog::OnTimer(id);
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::OnCameraListDropDown() try {
  // Cameras are looked for again only when the list is empty; otherwise opening it leaves names
  // and selection alone.
  if (cameraList_.GetCount() != 0) return;
  ApplyHandlerResult(*this, Controller()->FaceCapture_OnRefreshCameras(*this));
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::OnCameraListCloseUp() try {
  // Closing the list with nothing selected is ignored. Closing it on the camera already in use
  // still reaches the controller, as old and new are not compared.
  if (cameraList_.GetCurSel() < 0) return;
  ApplyHandlerResult(*this, Controller()->FaceCapture_OnCameraSelected(*this));
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::OnHelpCommand() try {
  // The controller is told before and after, so that help runs inside the bracket of the two
  // calls.
  Controller()->FaceCapture_OnCommandBegin(*this);
  OnHelp();
  Controller()->FaceCapture_OnCommandEnd(*this);
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::OnOK() try {
  // The base class's OnOK is not called, so what follows Start rests on the handler's result. When
  // ApplyHandlerResult returns false, Start is disabled until the next EnableOK.
  if (ApplyHandlerResult(*this, Controller()->FaceCapture_OnOK(*this))) return;
  DisableStart();
} LOGONUI_PAGE_TRACE("FaceCapture")

void CLogonUIMFC_FaceCapture::DisableStart() {
  startButton_.EnableWindow(FALSE);
  // Forgotten with the button, or the controller's next EnableOK would find
  // it set and leave the button disabled.
  okEnabled_ = false;
}

}  // namespace zandrel
