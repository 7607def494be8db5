// Cameras that misbehave, through SensorHub and the camera module: one that
// goes away and comes back, one that stalls, one whose compressed frames
// are sometimes broken.
#include <filesystem>
#include <string>
#include <vector>

#include "Camera.h"
#include "NImage.h"
#include "capture/module/CameraModuleTest.h"
#include "capture/module/PatternImage.h"

namespace {

// The pattern counters of `count` frames; -2 stands for a failed request.
std::vector<int> Counters(HCamera camera, int count) {
  std::vector<int> counters;
  for (int frame = 0; frame < count; ++frame) {
    HNImage image = nullptr;
    if (CameraGetCurrentFrame(camera, &image) != N_OK) {
      counters.push_back(-2);
      continue;
    }
    counters.push_back(PatternImage::Of(image).counter);
    NObjectFree(image);
  }
  return counters;
}

TEST_F(CameraModuleTest, ACameraThatGoesAwayFailsEveryRequestUntilReplugAndNewInitialise) {
  // Each failing request waits out 100 tries of 100 ms of platform time.
  platform::UseScaledClock(100.0);
  HCamera camera =
      OnlyCameraOf("FriendlyName = Cam\nFormats = RGB24 320x240@30\nUnplugAfter = 5\n");
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(CameraStartCapturing(camera), N_OK);
  NResult result = N_OK;
  for (int request = 0; request < 12 && result == N_OK; ++request) {
    HNImage image = nullptr;
    result = CameraGetCurrentFrame(camera, &image);
    if (result == N_OK) NObjectFree(image);
  }
  EXPECT_EQ(result, N_E_FAILED);
  HNImage image = nullptr;
  EXPECT_EQ(CameraGetCurrentFrame(camera, &image), N_E_FAILED);
  EXPECT_EQ(image, nullptr);
  CameraStopCapturing(camera);
  CameraManUninitialize();

  // Plugged in again (and staying), the device is seen by the next
  // initialise and captures.
  platform::UseScaledClock(1.0);
  ASSERT_TRUE(platform::dshow::SetCapturePresent("a", true));
  camera = OnlyCameraOf("FriendlyName = Cam\nFormats = RGB24 320x240@30\n");
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(CameraStartCapturing(camera), N_OK);
  ASSERT_EQ(CameraGetCurrentFrame(camera, &image), N_OK);
  NObjectFree(image);
  EXPECT_EQ(CameraStopCapturing(camera), N_OK);
}

TEST_F(CameraModuleTest, AShortStallStillDelivers) {
  // Frame 6 comes half a second late, well within the 100 tries of 100 ms.
  const HCamera camera = OnlyCameraOf(
      "FriendlyName = Cam\nScene = pattern\nFormats = RGB24 320x240@30\nStall = 6 500\n");
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(CameraStartCapturing(camera), N_OK);
  const std::vector<int> counters = Counters(camera, 12);
  EXPECT_EQ(CameraStopCapturing(camera), N_OK);
  for (std::size_t frame = 1; frame < counters.size(); ++frame) {
    EXPECT_GT(counters[frame], counters[frame - 1]) << "frame " << frame;
  }
  EXPECT_GE(counters.back(), 11);
}

TEST_F(CameraModuleTest, BrokenCompressedFramesAreSkipped) {
  // Every third frame (counters 2, 5, 8, ...) cannot be decoded.
  const HCamera camera = OnlyCameraOf(
      "FriendlyName = Cam\nScene = pattern\nFormats = MJPG 320x240@30\nCorrupt = 3\n");
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(CameraStartCapturing(camera), N_OK);
  const std::vector<int> counters = Counters(camera, 10);
  EXPECT_EQ(CameraStopCapturing(camera), N_OK);
  for (std::size_t frame = 0; frame < counters.size(); ++frame) {
    EXPECT_GE(counters[frame], 0) << "frame " << frame;
    EXPECT_NE(counters[frame] % 3, 2) << "a broken frame came through as frame " << frame;
    if (frame > 0) {
      EXPECT_GT(counters[frame], counters[frame - 1]) << "frame " << frame;
    }
  }
}

TEST_F(CameraModuleTest, BadDescriptionsAndModuleFilesAreClearFailures) {
  // A camera file with a bad line is left out; a photo folder without
  // photos gives a camera that cannot start; the file in the module folder
  // that is no shared object leaves the manager and the module working.
  ASSERT_TRUE(std::filesystem::exists(Layout() / "Cmm" / "CmmBroken.so"));
  const std::filesystem::path empty = std::filesystem::path(root_.Path()) / "empty";
  std::filesystem::create_directories(empty);
  WriteCamera("a", "FriendlyName = Broken\nFormats = RGB24 320x240@30\nColour = plenty\n");
  WriteCamera("b", "FriendlyName = Empty\nFormats = RGB24 320x240@30\nScene = photos " +
                       empty.string() + "\n");
  const std::vector<HCamera> cameras = Cameras();
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_EQ(IdOf(cameras[0]), u"[0] Empty");
  EXPECT_EQ(CameraStartCapturing(cameras[0]), N_E_FAILED);
  NBool capturing = NTrue;
  EXPECT_EQ(CameraIsCapturing(cameras[0], &capturing), N_OK);
  EXPECT_EQ(capturing, NFalse);
}

}  // namespace
