// The fixture of the capture pages and the flows around them: the service
// double with two cameras, three accounts with a face profile each, and a
// capture whose polls show a small picture of an acceptable face.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "controller/ControllerTest.h"
#include "fakepages/FakePages.h"
#include "logonservice/FaceRecordBytes.h"
#include "servicedouble/BmpFile.h"

inline constexpr wchar_t kCaptureAnnSid[] = L"S-1-5-21-7-7-7-1001";
inline constexpr wchar_t kCaptureBobSid[] = L"S-1-5-21-7-7-7-1002";
inline constexpr wchar_t kCaptureCidSid[] = L"S-1-5-21-7-7-7-1003";

class CaptureFlowTest : public ControllerTest {
 protected:
  using Store = servicedouble::Store;
  using Capture = servicedouble::CaptureScript;

  CaptureFlowTest() {
    StartService();
    service_->Edit([](Store& store, Capture& capture) {
      store.cameras = {L"Front", L"Back"};
      store.defaultCamera = 1;
      store.accounts = {{kCaptureAnnSid, true, L"PC", L"ann", L"Ann Lee (ann)", L"ann-password"},
                        {kCaptureBobSid, true, L"PC", L"bob", L"bob", L"bob-password"},
                        {kCaptureCidSid, true, L"PC", L"cid", L"cid", L"cid-password"}};
      capture.flag = 0;
      capture.picture = servicedouble::Bmp24(2, 2, [](int x, int y) {
        return static_cast<std::uint32_t>(0x102030 * (1 + x + 2 * y));
      });
      capture.face = servicedouble::FaceBytes(60, 60);
      capture.result = {1, 2, 3};
      store.profiles = {{7, kCaptureAnnSid, capture.picture},
                        {8, kCaptureBobSid, capture.picture},
                        {9, kCaptureCidSid, capture.picture}};
    });
  }

  void Edit(const std::function<void(Store&, Capture&)>& edit) { service_->Edit(edit); }

  // How often the double was asked for the operation.
  std::size_t Asked(const std::string& operation) const {
    const std::vector<std::string> operations = Operations();
    return static_cast<std::size_t>(std::count(operations.begin(), operations.end(), operation));
  }

  bool CaptureAcquired() {
    bool acquired = false;
    Edit([&](Store& store, Capture&) { acquired = store.captureAcquired; });
    return acquired;
  }

  // How often the pages recorded the event ("SetPicture", "create ...").
  static std::size_t PageEvents(fakepages::FakePageFactory& pages, const std::string& event) {
    const std::vector<std::string>& events = pages.Events();
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
  }
  std::size_t PageEvents(const std::string& event) {
    return PageEvents(controller_.Pages(), event);
  }

  // Runs one capture page of the kind under the controller's capture mode.
  std::int32_t RunCapturePage(const char* kind = "FaceIdentification") {
    fakepages::FakePageFactory& pages = controller_.Pages();
    zandrel::LogonUI_FaceCapture* page = std::string(kind) == "FaceEnrollment"
                                             ? pages.CreateFaceEnrollment(&controller_)
                                             : pages.CreateFaceIdentification(&controller_);
    return controller_.HoldPage(page)->RunModal();
  }
};
