/*
 * Runs the simulated iris camera module through the manager's C interface. The fixture puts the
 * camera files and the module in place before it initialises the manager, so each test starts with
 * the cameras already listed. Images come either from a direct request or from a callback on the
 * module's capture thread. The callbacks report through a mutex-guarded struct on the test's
 * stack, so capture has to stop before the test returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "devices/DevicesTest.h"
#include "NImage.h"
#include "simulateddevices/SimulatedIrisCamera.h"
#include "platform/Clock.h"
#include "support/ScopedPlatformRoot.h"

namespace devicetest {
namespace {

class SimulatedIrisCameraTest : public DevicesTest {
 protected:
  void SetUp() override {
    const std::filesystem::path folder = std::filesystem::path(root_.Path()) / "devices" / "iris";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "a.iris") << "id=simulated-1\nseed=7\n";
    // The id comes second here, so finding this camera also shows that the order of the keys does
    // not matter.
    std::ofstream(folder / "b.iris") << "seed=9\nid=simulated-2\n";
    // Without an id this file yields no camera: three files, yet a count of 2.
    std::ofstream(folder / "no-id.iris") << "seed=3\n";
    std::filesystem::create_directories(folder_.Folder() / "ICmm");
    std::filesystem::copy_file(SIMULATED_IRIS_CAMERA, folder_.Folder() / "ICmm" / "ICmmSimulated.so");
    ASSERT_EQ(IrisCameraManInitialize(), N_OK);
  }

  // Puts the real clock back even when a failed ASSERT left the test early.
  ~SimulatedIrisCameraTest() override { platform::UseRealClock(); }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value.
  HIrisCamera Camera(NInt index) {
    HIrisCamera camera = nullptr;
    EXPECT_EQ(IrisCameraManGetCamera(index, &camera), N_OK);
    return camera;
  }

  static std::uint8_t PixelAt(HNImage image, int x, int y) {
    void* pixels = nullptr;
    NUInt stride = 0;
    EXPECT_EQ(NImageGetPixels(image, &pixels), N_OK);
    EXPECT_EQ(NImageGetStride(image, &stride), N_OK);
    // Rows start stride bytes apart, which may exceed the width; each pixel is one byte.
    return static_cast<const std::uint8_t*>(pixels)[y * stride + x];
  }

  testsupport::ScopedPlatformRoot root_;
};

TEST_F(SimulatedIrisCameraTest, OneCameraPerFileWithAnId) {
  NInt count = 0;
  ASSERT_EQ(IrisCameraManGetCameraCount(&count), N_OK);
  EXPECT_EQ(count, 2);
  HIrisCamera camera = nullptr;
  ASSERT_EQ(IrisCameraManGetCameraByIdA("simulated-2", &camera), N_OK);
  EXPECT_EQ(camera, Camera(1));
}

TEST_F(SimulatedIrisCameraTest, ARequestGivesAPairOfEyes) {
  HNImage left = nullptr;
  HNImage right = nullptr;
  ASSERT_EQ(IrisCameraGetImages(Camera(0), &left, &right), N_OK);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  for (HNImage image : {left, right}) {
    NUInt width = 0;
    NUInt height = 0;
    NPixelFormat format = 0;
    ASSERT_EQ(NImageGetWidth(image, &width), N_OK);
    ASSERT_EQ(NImageGetHeight(image, &height), N_OK);
    ASSERT_EQ(NImageGetPixelFormat(image, &format), N_OK);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_EQ(format, 0x301001u);
    // A dark pupil near the centre, bright sclera beside the iris.
    std::uint8_t darkest = 255;
    // A 120 by 120 window around the centre of the 640 by 480 image, (320, 240).
    for (int y = 180; y < 300; ++y) {
      for (int x = 260; x < 380; ++x) darkest = std::min(darkest, PixelAt(image, x, y));
    }
    EXPECT_LT(darkest, 40);
    EXPECT_GT(PixelAt(image, 320 + 160, 240), 150);
  }
  NObjectFree(left);
  NObjectFree(right);

  HNImage only = nullptr;
  // A null output is accepted, so one eye can be requested alone.
  ASSERT_EQ(IrisCameraGetImages(Camera(1), nullptr, &only), N_OK);
  ASSERT_NE(only, nullptr);
  NObjectFree(only);
}

// The mutex guards both results. stopFromWithin starts as N_OK, so a refusal seen later must have
// come from the callback.
struct Deliveries {
  std::mutex mutex;
  std::condition_variable arrived;
  int pairs = 0;
  NResult stopFromWithin = N_OK;
};

// The callback owns both images and frees them. Whether the pair was whole is noted first, while
// the handles are still valid.
NResult N_STDCALL CountPair(HNObject, HNImage left, HNImage right, void* param) {
  auto& deliveries = *static_cast<Deliveries*>(param);
  const bool whole = left != nullptr && right != nullptr;
  NObjectFree(left);
  NObjectFree(right);
  std::lock_guard lock(deliveries.mutex);
  if (whole) ++deliveries.pairs;
  deliveries.arrived.notify_all();
  return N_OK;
}

TEST_F(SimulatedIrisCameraTest, CaptureDeliversPairsFromTheModulesThread) {
  // The module's pause between pairs passes at once.
  platform::UseVirtualClock();
  Deliveries deliveries;
  HIrisCamera camera = Camera(0);
  ASSERT_EQ(IrisCameraSetIrisesAcquiredCallback(camera, reinterpret_cast<void*>(&CountPair),
                                                &deliveries),
            N_OK);
  ASSERT_EQ(IrisCameraStartCapturing(camera), N_OK);
  {
    // The block drops the lock before the stop, which joins the capture thread: a callback waiting
    // for this mutex would otherwise never finish.
    std::unique_lock lock(deliveries.mutex);
    deliveries.arrived.wait(lock, [&] { return deliveries.pairs >= 3; });
  }
  ASSERT_EQ(IrisCameraStopCapturing(camera), N_OK);
  std::lock_guard lock(deliveries.mutex);
  EXPECT_GE(deliveries.pairs, 3);
}

// A stop from within the irises-acquired callback would join the thread
// that runs it: refused at once, the camera capturing on until a stop from
// outside.
NResult N_STDCALL StopFromWithin(HNObject camera, HNImage left, HNImage right, void* param) {
  NObjectFree(left);
  NObjectFree(right);
  auto& deliveries = *static_cast<Deliveries*>(param);
  // Called before the mutex is taken; only the first delivery's result is kept.
  const NResult stopped = IrisCameraStopCapturing(camera);
  std::lock_guard lock(deliveries.mutex);
  if (deliveries.pairs++ == 0) deliveries.stopFromWithin = stopped;
  deliveries.arrived.notify_all();
  return N_OK;
}

TEST_F(SimulatedIrisCameraTest, AStopFromWithinTheCallbackIsRefused) {
  platform::UseVirtualClock();
  Deliveries deliveries;
  HIrisCamera camera = Camera(0);
  ASSERT_EQ(IrisCameraSetIrisesAcquiredCallback(camera, reinterpret_cast<void*>(&StopFromWithin),
                                                &deliveries),
            N_OK);
  ASSERT_EQ(IrisCameraStartCapturing(camera), N_OK);
  {
    std::unique_lock lock(deliveries.mutex);
    // A second pair can only arrive if capture went on after the first callback's refused stop.
    deliveries.arrived.wait(lock, [&] { return deliveries.pairs >= 2; });
  }
  EXPECT_EQ(deliveries.stopFromWithin, N_E_INVALID_OPERATION);
  NBool capturing = NFalse;
  EXPECT_EQ(IrisCameraIsCapturing(camera, &capturing), N_OK);
  EXPECT_TRUE(capturing);
  EXPECT_EQ(IrisCameraStopCapturing(camera), N_OK);
}

}  // namespace
}  // namespace devicetest
