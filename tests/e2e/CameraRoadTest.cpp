// The face logon with the camera in the road: the module loaded by name into
// the LogonUI stand-in, the service double in face mode as a process of its
// own, capturing from a synthetic camera of the device manager (SensorHub
// and the camera module) that shows a real face of the shared data, the
// logon screen on a scaled clock. With the camera, the face is recognised and
// the account logged on; with a camera unplugged in the middle of the
// capture, the service answers with its camera error and the logon tool
// shows it as it shows a camera that stops: nobody is logged on, and once
// the person leaves the capture page nothing captures any more.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/ServiceTest.h"
#include "credentialprovider/control/ThreadWindows.h"
#include "e2e/LogonScreen.h"
#include "facecamera/FaceCamera.h"
#include "logonuihost/ModuleWindows.h"
#include "platform/CaptureSources.h"
#include "support/Screenshot.h"
#include "support/SharedData.h"
#include "support/logonservice/ServiceDoubleChild.h"
#include "ui/UiDriver.h"

namespace {

using logonuihost::LogonUIHost;
using namespace std::chrono_literals;
using namespace e2e;

// The module's message page, by its template's number.
constexpr WORD kMessagePage = 183;
// The logon screen's platform clock runs this many times as fast as the
// host's. The double's runs at the host's pace: the camera module takes
// only frames a few frame periods old and gives up on a camera after
// seconds without one, patiences a sped-up clock would shrink below what
// a busy machine can meet (frames made and gone while the double's thread
// waits for the processor).
constexpr int kClockScale = 10;
// Another thread's or process's work, under the sanitizers on a busy
// machine, in host time.
constexpr auto kHostPatience = 60s;
// Platform time for the capture and the identification.
constexpr DWORD kCredentialsPatience = 600000;
constexpr std::wstring_view kBobPassword = L"bob-secret-password-42";

struct Road {
  const char* name;
  // Frames the camera delivers before it is unplugged; none: it stays.
  std::optional<std::uint64_t> unplugAfter;
};

// The frames the device manager delivered, as the double's figures line
// names them after the camera; 0 when the line names another camera.
std::uint64_t DeliveredFrames(const std::string& figures) {
  constexpr std::string_view kPrefix = "camera [0] Front camera delivered ";
  if (!figures.starts_with(kPrefix)) return 0;
  return std::strtoull(figures.c_str() + kPrefix.size(), nullptr, 10);
}

const Road kRoads[] = {
    {"Camera", std::nullopt},
    // Eight frames of the wall and two of bob: fewer than a capture needs
    // to complete.
    {"CameraUnplugged", 10},
};

// The camera in the test's root and the double in face mode, which lists
// the cameras once as it starts; a base of the fixture, so that both
// outlive the logon screen.
class CameraAndDouble {
 protected:
  CameraAndDouble(const std::string& root, const facecamera::CameraSetup& setup)
      : camera_(root, "front", setup),
        double_({"--mode", "face", "--faces", testsupport::SharedDataPath("faces/orl").string()},
                {{platform::dshow::kCaptureSourcesVariable, "synthetic"}}) {}

  facecamera::FaceCamera camera_;
  testsupport::ServiceDoubleChild double_;
};

facecamera::CameraSetup SetupOf(const Road& road) {
  facecamera::CameraSetup setup;
  setup.unplugAfter = road.unplugAfter;
  return setup;
}

class CameraRoadTest : public ServiceTest,
                       public CameraAndDouble,
                       public LogonScreen,
                       public ::testing::WithParamInterface<Road> {
 protected:
  CameraRoadTest()
      : CameraAndDouble(root_.Path(), SetupOf(GetParam())),
        LogonScreen(root_.Path(),
                    "user:PC:ann:S-1-5-21-7-7-7-1001:Users:Ann Lee\n"
                    "user:PC:bob:S-1-5-21-7-7-7-1002:Users:Bob Roe\n",
                    {L"ann", L"bob"}, kClockScale) {}

  void SetUp() override { SKIP_WITHOUT_SHARED_DATA("faces/orl"); }

  void Shoot(const char* step) {
    platform::ui::SaveScreenshot("e2e", std::string("camera_") + GetParam().name + "_" + step);
  }

  // A command of the double that prints one line before its "ok".
  std::string Query(const std::string& line) { return double_.Query(line); }

  // Bob's face enrolled and in front of the camera; the module's tile
  // clicked; the capture page: null when it did not come.
  HWND ClickTheFaceButton() {
    for (const char* line : {"account S-1-5-21-7-7-7-1001 ann ann-secret-password-17",
                             "account S-1-5-21-7-7-7-1002 bob bob-secret-password-42",
                             "enrol 7 S-1-5-21-7-7-7-1002 s2/1.pgm s2/2.pgm s2/3.pgm",
                             "enrol 8 S-1-5-21-7-7-7-1001 s1/1.pgm s1/2.pgm s1/3.pgm"}) {
      double_.Command(line);
    }
    camera_.Present(testsupport::SharedDataPath("faces/orl/s2/6.pgm"));
    std::vector<BOOL> allow;
    if (host_->Load(kModuleName) != S_OK || host_->RunFilter(CPUS_LOGON, allow) != S_OK ||
        host_->Start(CPUS_LOGON) != S_OK) {
      ADD_FAILURE() << "the module did not start";
      return nullptr;
    }
    host_->Enumerate();
    const HWND tile = logonuihost::AwaitModuleDialog(host_->Module(), kTilePage, kHostPatience);
    const HWND faceButton =
        tile ? logonuihost::HoverTile(tile, POINT{60, 60}, kFaceButton, kHostPatience) : nullptr;
    if (faceButton == nullptr) {
      ADD_FAILURE() << "the tile's face button did not show";
      return nullptr;
    }
    logonuihost::ClickWindow(faceButton);
    const HWND capture =
        logonuihost::AwaitModuleDialog(host_->Module(), kCapturePage, kHostPatience);
    if (capture != nullptr) {
      // Pictured with bob in front of the camera: the double has taken the
      // first frames that show him (or the capture ended before).
      double_.Command("await " + std::to_string(facecamera::Framing{}.emptyFrames + 1));
      logonuihost::AwaitInHostTime(
          [&] { return platform::ui::IsPainted(capture) || !IsWindow(capture); }, kHostPatience);
      Shoot("capture");
    }
    return capture;
  }

  // Nothing captures: the double's capture is over and released, and its
  // camera stopped. Then the module goes with its UI thread.
  void ExpectNothingRunning() {
    EXPECT_EQ(Query("capturing"), "0") << "the camera stopped";
    EXPECT_TRUE(logonuihost::AwaitInHostTime([&] { return Query("acquired") == "0"; },
                                             kHostPatience))
        << "the logon tool released the capture";
    EXPECT_EQ(host_->Finish(), S_FALSE);
    EXPECT_TRUE(cptest::OtherThreadsWindows().empty()) << "the module's UI thread ended with it";
    host_.reset();
  }

};

TEST_P(CameraRoadTest, TheCameraRecognisesBobOrItsLossEndsTheCapture) {
  ASSERT_NE(ClickTheFaceButton(), nullptr);
  if (!GetParam().unplugAfter) {
    ASSERT_TRUE(host_->AwaitCredentialsChanged(kCredentialsPatience)) << Query("figures");
    const LogonUIHost::Enumeration next = host_->Enumerate();
    ASSERT_TRUE(next.serialised);
    EXPECT_EQ(next.serialisationResult, S_OK);
    EXPECT_EQ(host_->SerialisedUser(), L"bob");
    EXPECT_EQ(host_->SerialisedPassword(), kBobPassword);
    const std::string figures = Query("figures");
    EXPECT_GE(DeliveredFrames(figures), 1u) << figures;
    ExpectNothingRunning();
    return;
  }

  // The camera goes after ten frames; the capture module gives up on it
  // after its retries, and the service's camera error brings the message
  // page over the capture page.
  const HWND message =
      logonuihost::AwaitModuleDialog(host_->Module(), kMessagePage, kHostPatience);
  ASSERT_NE(message, nullptr) << "the camera error was shown";
  EXPECT_EQ(platform::ui::TextOf(message), L"No webcam installed");
  Shoot("camera_gone");
  const HWND ok = IsWindowVisible(GetDlgItem(message, IDOK)) ? GetDlgItem(message, IDOK)
                                                            : GetDlgItem(message, IDCANCEL);
  logonuihost::ClickWindow(ok);
  ASSERT_TRUE(logonuihost::AwaitInHostTime([&] { return !IsWindow(message); }, kHostPatience));

  // The capture page stays, its camera list emptied, nothing captured;
  // the person leaves it.
  const HWND capture =
      logonuihost::AwaitModuleDialog(host_->Module(), kCapturePage, kHostPatience);
  ASSERT_NE(capture, nullptr);
  Shoot("capture_after");
  logonuihost::ClickWindow(GetDlgItem(capture, IDCANCEL));
  ASSERT_TRUE(logonuihost::AwaitModuleDialog(host_->Module(), kTilePage, kHostPatience))
      << "back at the tile";
  Shoot("tile_after");
  EXPECT_EQ(host_->CredentialsChangedCount(), 0) << "nobody was logged on";
  // Some of the ten frames came, and none after the camera went.
  const std::string figures = Query("figures");
  const std::uint64_t delivered = DeliveredFrames(figures);
  EXPECT_GE(delivered, 1u) << figures;
  EXPECT_LE(delivered, *GetParam().unplugAfter) << figures;
  ExpectNothingRunning();
}

INSTANTIATE_TEST_SUITE_P(Roads, CameraRoadTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
