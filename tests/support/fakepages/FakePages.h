// The scripted pages behind FakePageFactory.
#pragma once

#include <string>
#include <vector>

#include "fakepages/FakePageFactory.h"

namespace fakepages {

// Names the page for the factory's records.
class FakePageIdentity {
 public:
  virtual ~FakePageIdentity() = default;
  virtual const std::string& Kind() const = 0;
};

template <typename Interface>
class FakePage : public Interface, public FakePageIdentity {
 public:
  FakePage(FakePageFactory& factory, std::string kind, zandrel::LogonAppController& controller,
           void* data)
      : factory_(factory), kind_(std::move(kind)), controller_(controller), data_(data) {}

  const std::string& Kind() const override { return kind_; }
  void Close() override { closed_ = true; }
  void Hide() override {}
  void Show() override {}
  HWND GetHandle() override { return nullptr; }
  std::int32_t RunModal() override;

 protected:
  // What the page does when it opens and at each tick before its script's
  // step; a result other than 0 ends the page.
  virtual std::int32_t Open() { return zandrel::kPageStay; }
  virtual std::int32_t OwnTick() { return zandrel::kPageStay; }

  FakePageFactory& factory_;
  const std::string kind_;
  zandrel::LogonAppController& controller_;
  void* data_;
  bool closed_ = false;
};

// The tile's own duties: the enrolment check on opening and the application
// mode poll in unlock mode.
class FakeTilePage : public FakePage<zandrel::LogonUI_VistaLogon> {
 public:
  using FakePage::FakePage;

 protected:
  std::int32_t Open() override;
  std::int32_t OwnTick() override;

 private:
  bool enrolmentCheckFailed_ = false;
};

// Both capture pages. The page calls the open handler, then the capture
// handler at every tick while its capture timer runs; a script's step is
// handed the page and plays the user through its actions.
class FakeCapturePage : public FakePage<zandrel::LogonUI_FaceCapture> {
 public:
  FakeCapturePage(FakePageFactory& factory, std::string kind,
                  zandrel::LogonAppController& controller, void*)
      : FakePage(factory, std::move(kind), controller, this) {}

  // The user's actions, each answering the handler's result: the OK button
  // (nothing while disabled), the help button, the camera list dropped down
  // and closed up on an entry.
  std::int32_t PressOK();
  std::int32_t PressHelp();
  std::int32_t DropDownCameras();
  std::int32_t ChooseCamera(std::int32_t index);

  bool OKEnabled() const { return okEnabled_; }
  bool TimerRunning() const { return timerRunning_; }
  const std::vector<std::wstring>& CameraNames() const { return cameraNames_; }
  // The face record and liveness flag of the last picture shown.
  const zandrel::FaceDetectionData& ShownFace() const { return shownFace_; }
  bool ShownLiveness() const { return shownLiveness_; }

  void ResetCameraList() override;
  void AddCameraNames(std::int32_t count) override;
  void SelectCamera(std::int32_t index) override { selected_ = index; }
  void EnableCameraList() override { factory_.Record("EnableCameraList"); }
  void StartCaptureTimer() override;
  void StopCaptureTimer() override;
  void Reserved() override {}
  std::int32_t GetSelectedCamera() override { return selected_; }
  void SetPicture(zandrel::FaceDetectionData face, zandrel::SharedBitmap picture,
                  bool livenessOn) override;
  void EnableOK() override;
  void DisableOK() override;

 protected:
  std::int32_t Open() override { return controller_.FaceCapture_OnOpen(*this); }
  std::int32_t OwnTick() override;

 private:
  std::int32_t selected_ = -1;
  bool okEnabled_ = false;
  bool timerRunning_ = false;
  std::vector<std::wstring> cameraNames_;
  zandrel::FaceDetectionData shownFace_;
  bool shownLiveness_ = false;
};

// The capture page a script's step is handed.
inline FakeCapturePage& CapturePage(void* data) { return *static_cast<FakeCapturePage*>(data); }

// A capture page's step that leaves the page to its capture timer.
inline std::int32_t Watch(zandrel::LogonAppController&, void*) { return zandrel::kPageStay; }

class FakeManagePage : public FakePage<zandrel::LogonUI_ProfileMgr_Manage> {
 public:
  using FakePage::FakePage;
  zandrel::ProfileMgrManageData* GetData() override {
    return static_cast<zandrel::ProfileMgrManageData*>(data_);
  }
};

}  // namespace fakepages
