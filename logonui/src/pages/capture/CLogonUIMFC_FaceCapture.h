// The page in front of the camera, identification and enrolment alike: the
// camera list, the framed face, three quality bars and Start, Cancel and
// help. It decides nothing itself: every event and every 40 ms tick goes to
// the controller's capture handlers, which drive the page back through its
// operations.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controller/FaceCaptureControl.h"
#include "controller/pages/LogonUIPages.h"
#include "controls/CCmdButtonEx.h"
#include "controls/CStaticBoxEx.h"
#include "controls/capture/CFaceView.h"
#include "controls/capture/CProgressBarEx.h"
#include "controls/input/CDropDownListBox.h"
#include "dialogs/CLogonUIMFC_Dialog.h"
#include "dialogs/LogonUIPage.h"

namespace zandrel {

// The capture poll's timer and period.
inline constexpr UINT_PTR kCaptureTimer = 33807;
inline constexpr UINT kCapturePeriodMs = 40;

class CLogonUIMFC_FaceCapture
    : public LogonUIPage<CLogonUIMFC_Dialog, LogonUI_FaceCapture, "FaceCapture"> {
 public:
  CLogonUIMFC_FaceCapture(LogonAppController* controller, UINT templateId, unsigned titleId,
                          std::string helpKey);

  void ResetCameraList() override;
  void AddCameraNames(std::int32_t count) override;
  void SelectCamera(std::int32_t index) override;
  void EnableCameraList() override;
  void StartCaptureTimer() override;
  void StopCaptureTimer() override;
  void Reserved() override;
  std::int32_t GetSelectedCamera() override;
  void SetPicture(FaceDetectionData face, SharedBitmap picture, bool livenessOn) override;
  void EnableOK() override;
  void DisableOK() override;

 protected:
  BOOL OnInitDialog() override;
  int OnCreate(CREATESTRUCTW* creation);
  void OnTimer(UINT_PTR id);
  void OnCameraListDropDown();
  void OnCameraListCloseUp();
  void OnHelpCommand();
  void OnOK() override;

  // Emptied by the enrolment page, which shows no text while liveness
  // detection is off.
  std::wstring livenessOffText_;

 private:
  void AttachControls();
  void PlaceControls();
  void PlaceAtTopCentre();
  // Whatever the page's record says: the page's own disabling.
  void DisableStart();

  unsigned titleId_;
  SharedBitmap picture_;
  FaceDetectionData detection_;
  bool okEnabled_ = false;
  std::wstring livenessOnText_;
  UINT_PTR captureTimerId_ = 0;
  CDropDownListBox cameraList_;
  CFaceView faceView_;
  CStaticBoxEx cameraLabel_;
  CCmdButtonEx cancelButton_;
  CCmdButtonEx startButton_;
  std::array<CProgressBarEx, 3> qualityBars_;
  CCmdButtonEx helpButton_;

  DECLARE_MESSAGE_MAP()
};

}  // namespace zandrel
