// The scripted pages behind FakePageFactory.
#pragma once

#include <string>

#include "FakePageFactory.h"

namespace fakepages {

// Names the page for the factory's records.
class FakePageIdentity {
 public:
  virtual ~FakePageIdentity() = default;
  virtual const std::string& Kind() const = 0;
};

// Gives any page interface the same scripted behaviour. A concrete page inherits the constructor
// and overrides Open() or OwnTick() where it has duties of its own.
template <typename Interface>
class FakePage : public Interface, public FakePageIdentity {
 public:
  FakePage(FakePageFactory& factory, std::string kind, zandrel::LogonAppController& controller,
           void* data)
      : factory_(factory), kind_(std::move(kind)), controller_(controller), data_(data) {}

  const std::string& Kind() const override { return kind_; }
  // Only sets a flag; the object stays alive, so members may still be used after closing.
  void Close() override { closed_ = true; }
  void Hide() override {}
  void Show() override {}
  HWND GetHandle() override { return nullptr; }
  std::int32_t RunModal() override;

 protected:
  // What the page does at each tick before its script's step; a result
  // other than 0 ends the page.
  virtual std::int32_t OwnTick() { return zandrel::kPageStay; }
  virtual void Open() {}

  // Held by reference, as is the controller, so both must outlive the page.
  FakePageFactory& factory_;
  const std::string kind_;
  zandrel::LogonAppController& controller_;
  // Untyped and not freed here; the caller keeps ownership.
  void* data_;
  bool closed_ = false;
};

// The tile's own duties: the enrolment check on opening and the application
// mode poll in unlock mode.
class FakeTilePage : public FakePage<zandrel::LogonUI_VistaLogon> {
 public:
  using FakePage::FakePage;

 protected:
  void Open() override;
  std::int32_t OwnTick() override;

 private:
  bool enrolmentCheckFailed_ = false;
};

// Notes the listed calls in the factory's records, in the order in which they arrive, instead of
// showing anything.
class FakeCapturePage : public FakePage<zandrel::LogonUI_FaceCapture> {
 public:
  using FakePage::FakePage;
  void ResetCameraList() override { factory_.Record("ResetCameraList"); }
  void AddCameraNames(std::int32_t count) override {
    factory_.Record("AddCameraNames " + std::to_string(count));
  }
  void SelectCamera(std::int32_t index) override { selected_ = index; }
  void EnableCameraList() override { factory_.Record("EnableCameraList"); }
  void StartCaptureTimer() override { factory_.Record("StartCaptureTimer"); }
  void StopCaptureTimer() override { factory_.Record("StopCaptureTimer"); }
  void Reserved() override {}
  std::int32_t GetSelectedCamera() override { return selected_; }
  // Drops the picture and its detection data; a test can see that a picture was set, but not which
  // one.
  void SetPicture(zandrel::FaceDetectionData, zandrel::SharedBitmap, bool) override {
    factory_.Record("SetPicture");
  }
  void EnableOK() override { factory_.Record("EnableOK"); }
  void DisableOK() override { factory_.Record("DisableOK"); }

 private:
  // Stays -1 until SelectCamera() is called, which tells "none chosen" from index 0.
  std::int32_t selected_ = -1;
};

class FakeManagePage : public FakePage<zandrel::LogonUI_ProfileMgr_Manage> {
 public:
  using FakePage::FakePage;
  zandrel::ProfileMgrManageData* GetData() override {
    // The cast is unchecked, so this page must be created with a pointer to ProfileMgrManageData.
    return static_cast<zandrel::ProfileMgrManageData*>(data_);
  }
};

}  // namespace fakepages
