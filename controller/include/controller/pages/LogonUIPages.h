// The page interfaces. A page exchanges data with the controller through the
// parameter block it was created with; most pages need nothing beyond the
// dialog operations.
#pragma once

#include <cstdint>

#include "controller/FaceCaptureControl.h"
#include "controller/ServicePictures.h"
#include "controller/pages/LogonUIWindow.h"
#include "controller/pages/PageData.h"

namespace zandrel {

class LogonUI_VistaLogon : public LogonUIDialog {};
class LogonUI_ProfileMgr_SelectOperation : public LogonUIDialog {};
class LogonUI_ProfileMgr_Logon : public LogonUIDialog {};
class LogonUI_ProfileMgr_SelectAccount : public LogonUIDialog {};
class LogonUI_ProfileMgr_Confirm : public LogonUIDialog {};
class LogonUI_SelectAccountForLogon : public LogonUIDialog {};
class LogonUI_SetNewPassword : public LogonUIDialog {};
class LogonUI_FaceSettingsBasic : public LogonUIDialog {};
class LogonUI_StartUp : public LogonUIDialog {};

// Both capture pages (identification and enrolment). The controller's
// capture handlers call these while the page runs modally.
class LogonUI_FaceCapture : public LogonUIDialog {
 public:
  // Empties the camera list and disables it and the OK button.
  virtual void ResetCameraList() = 0;
  // Adds the capture control's name of each camera from 0 to count - 1.
  virtual void AddCameraNames(std::int32_t count) = 0;
  virtual void SelectCamera(std::int32_t index) = 0;
  virtual void EnableCameraList() = 0;
  // Ticks every 40 ms while started.
  virtual void StartCaptureTimer() = 0;
  virtual void StopCaptureTimer() = 0;
  // Keeps its slot; does nothing.
  virtual void Reserved() = 0;
  virtual std::int32_t GetSelectedCamera() = 0;
  virtual void SetPicture(FaceDetectionData face, SharedBitmap picture, bool livenessOn) = 0;
  virtual void EnableOK() = 0;
  virtual void DisableOK() = 0;
};

class LogonUI_ProfileMgr_Manage : public LogonUIDialog {
 public:
  // The face-list block the page was created with; the page writes the
  // selected picture index into it.
  virtual ProfileMgrManageData* GetData() = 0;
};

}  // namespace zandrel
