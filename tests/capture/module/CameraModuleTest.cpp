// The camera module as SensorHub loads it from its "Cmm" folder, over
// synthetic cameras: the cameras and their formats, the default format,
// frames through start and stop, gain and exposure.
#include <string>

#include "Camera.h"
#include "NErrors.h"
#include "NImage.h"
#include "NParameters.h"
#include "capture/module/CameraModuleTest.h"
#include "devices/plugins/ModuleScript.h"

namespace {

// Puts camera files through the loaded module and checks what a caller of the camera functions
// gets back. A test writes its files first, then initialises the manager through the fixture and
// works on the handles that come back. Frames and device settings need a started capture, while
// identifiers and formats can be read without one. A test that wants to see changed files has to
// uninitialise before it initialises again, and the fixture's destructor uninitialises whatever a
// test leaves open.
constexpr NPixelFormat kRgb24 = 0x303003;

TEST_F(CameraModuleTest, EveryDeviceBecomesACameraWithItsFormatsAndDefault) {
  // Where formats 640 wide are listed, the last of them is the default, even at a lower rate: 30
  // then 15 gives 15, and 640x360 beats 1280x720. Without one, the larger area wins, as 1280x720
  // does over 320x240. 800x600 and 600x800 both have 480000 pixels, so there the rate decides.
  const struct Case {
    const char* formats;
    VideoFormat expected;
    NInt listed;
  } cases[] = {
      {"RGB24 640x480@15, RGB24 640x480@30, RGB24 1280x720@30", {640, 480, 30.0F}, 3},
      {"RGB24 640x480@30, RGB24 640x480@15, RGB24 1280x720@30", {640, 480, 15.0F}, 3},
      {"RGB24 320x240@30, RGB24 1280x720@30", {1280, 720, 30.0F}, 2},
      {"RGB24 640x360@30, RGB24 1280x720@30", {640, 360, 30.0F}, 2},
      // Equal area, higher rate: the whole later format, a listed one.
      {"RGB24 800x600@15, RGB24 600x800@30", {600, 800, 30.0F}, 2},
      // The same size and rate twice is listed once.
      {"RGB24 640x480@30, YUY2 640x480@30, RGB24 640x480@15", {640, 480, 15.0F}, 2},
  };
  for (const Case& c : cases) {
    WriteCamera("a", std::string("FriendlyName = Desk camera\nFormats = ") + c.formats + "\n");
    const std::vector<HCamera> cameras = Cameras();
    ASSERT_EQ(cameras.size(), 1u) << c.formats;
    EXPECT_EQ(IdOf(cameras[0]), u"[0] Desk camera");
    VideoFormat current{};
    ASSERT_EQ(CameraGetVideoFormat(cameras[0], &current), N_OK);
    EXPECT_EQ(current.width, c.expected.width) << c.formats;
    EXPECT_EQ(current.height, c.expected.height) << c.formats;
    // DirectShow keeps the time per frame in units of 100 ns, so 30 frames a second is stored as
    // 333333 units and reads back as slightly more than 30.
    EXPECT_NEAR(current.frameRate, c.expected.frameRate, 0.01) << c.formats;
    // With a null array the call only answers how many formats there are.
    EXPECT_EQ(CameraGetVideoFormats(cameras[0], nullptr), c.listed) << c.formats;
    CameraManUninitialize();
  }
}

TEST_F(CameraModuleTest, DevicesWithoutNameOrFormatsGiveNoCamera) {
  WriteCamera("a", "Formats = RGB24 640x480@30\n");  // no friendly name
  WriteCamera("b", "FriendlyName = Second\nFormats = RGB24 640x480@30\n");
  const std::vector<HCamera> cameras = Cameras();
  ASSERT_EQ(cameras.size(), 1u);
  // The nameless device comes first but uses up no number, so "Second" is camera 0.
  EXPECT_EQ(IdOf(cameras[0]), u"[0] Second");
}

TEST_F(CameraModuleTest, IdentifiersCountTheCamerasOfModulesLoadedBefore) {
  // The scripted module's file sorts before the camera module's, so its camera takes the first
  // place in the list.
  devicetest::ModuleScript& other = SensorHubTestModuleScript()->modules["good"];
  devicetest::CameraScript scripted;
  scripted.id = u"Other";
  scripted.formats = {{320, 240, 30.0F}};
  scripted.current = {320, 240, 30.0F};
  other.cameras = {scripted};
  WriteCamera("a", "FriendlyName = First\nFormats = RGB24 640x480@30\n");
  WriteCamera("b", "FriendlyName = Second\nFormats = RGB24 640x480@30\n");
  const std::vector<HCamera> cameras = Cameras();
  // The script lives as long as the process. It is emptied before the first assertion that could
  // leave the test, or "Other" would turn up among the cameras of later tests.
  other.cameras.clear();
  ASSERT_EQ(cameras.size(), 3u);
  EXPECT_EQ(IdOf(cameras[0]), u"Other");
  // The scripted module's own id is passed on as it is, while this module's numbering starts at 1
  // because one camera is already there.
  EXPECT_EQ(IdOf(cameras[1]), u"[1] First");
  EXPECT_EQ(IdOf(cameras[2]), u"[2] Second");
}

TEST_F(CameraModuleTest, CapturesFramesOfTheCurrentFormatAsRgb) {
  WriteCamera("a", "FriendlyName = Cam\nScene = pattern\nFormats = RGB24 640x480@30\n");
  const std::vector<HCamera> cameras = Cameras();
  ASSERT_EQ(cameras.size(), 1u);
  ASSERT_EQ(CameraStartCapturing(cameras[0]), N_OK);
  for (int frame = 0; frame < 3; ++frame) {
    HNImage image = nullptr;
    ASSERT_EQ(CameraGetCurrentFrame(cameras[0], &image), N_OK);
    NUInt width = 0, height = 0;
    NPixelFormat format = 0;
    NImageGetWidth(image, &width);
    NImageGetHeight(image, &height);
    NImageGetPixelFormat(image, &format);
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    EXPECT_EQ(format, kRgb24);
    // Each image handed out is the caller's to free.
    NObjectFree(image);
  }
  EXPECT_EQ(CameraStopCapturing(cameras[0]), N_OK);
  // Capture starts again after a stop, the device opened anew.
  ASSERT_EQ(CameraStartCapturing(cameras[0]), N_OK);
  HNImage image = nullptr;
  ASSERT_EQ(CameraGetCurrentFrame(cameras[0], &image), N_OK);
  NObjectFree(image);
  EXPECT_EQ(CameraStopCapturing(cameras[0]), N_OK);
}

TEST_F(CameraModuleTest, GainAndExposureWorkOnlyWhileCapturing) {
  // After the name come minimum, maximum, step, default and flags. Gain thus runs from 0 to 255
  // and starts at 64, and the flags value 3 allows both automatic and manual control.
  WriteCamera("a",
              "FriendlyName = Cam\nFormats = RGB24 320x240@30\nProperties = Gain 0 255 1 64 3\n"
              "Properties = Exposure -11 -2 1 -6 3\n");
  const std::vector<HCamera> cameras = Cameras();
  ASSERT_EQ(cameras.size(), 1u);
  // 77 lies outside the exposure range, so it can only survive if the refused read wrote nothing.
  NInt value = 77;
  EXPECT_EQ(NObjectGetParameterW(cameras[0], CAMERA_PARAMETER_EXPOSURE_MAX, &value),
            N_E_INVALID_OPERATION);
  EXPECT_EQ(value, 77);
  ASSERT_EQ(CameraStartCapturing(cameras[0]), N_OK);
  const struct Read {
    NInt parameter;
    NInt expected;
  } reads[] = {
      {CAMERA_PARAMETER_GAIN_MIN, 0},      {CAMERA_PARAMETER_GAIN_MAX, 255},
      {CAMERA_PARAMETER_GAIN, 64},         {CAMERA_PARAMETER_EXPOSURE_MIN, -11},
      {CAMERA_PARAMETER_EXPOSURE_MAX, -2}, {CAMERA_PARAMETER_EXPOSURE, -6},
  };
  for (const Read& read : reads) {
    ASSERT_EQ(NObjectGetParameterW(cameras[0], read.parameter, &value), N_OK) << read.parameter;
    EXPECT_EQ(value, read.expected) << read.parameter;
  }
  // Both values lie inside the ranges declared above and differ from the defaults 64 and -6, so
  // reading them back proves that the write took effect.
  const struct Write {
    NInt parameter;
    NInt value;
  } writes[] = {{CAMERA_PARAMETER_GAIN, 200}, {CAMERA_PARAMETER_EXPOSURE, -3}};
  for (const Write& write : writes) {
    ASSERT_EQ(NObjectSetParameterW(cameras[0], write.parameter, &write.value), N_OK);
    ASSERT_EQ(NObjectGetParameterW(cameras[0], write.parameter, &value), N_OK);
    EXPECT_EQ(value, write.value) << write.parameter;
  }
  EXPECT_EQ(CameraStopCapturing(cameras[0]), N_OK);
}

TEST_F(CameraModuleTest, SettingsTheDeviceLacksLeaveTheCallersValueAndSetGainKeepsTheAutoMode) {
  // Gain that only runs automatically; no exposure at all.
  const HCamera camera =
      OnlyCameraOf("FriendlyName = Cam\nFormats = RGB24 320x240@30\nProperties = Gain 0 255 1 64 1\n");
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(CameraStartCapturing(camera), N_OK);
  for (const NInt parameter :
       {CAMERA_PARAMETER_EXPOSURE, CAMERA_PARAMETER_EXPOSURE_MIN, CAMERA_PARAMETER_EXPOSURE_MAX}) {
    // For a setting the device lacks, the read answers N_OK and writes nothing. The result alone
    // does not tell a caller that the value is missing; only the untouched 77 shows it.
    NInt value = 77;
    EXPECT_EQ(NObjectGetParameterW(camera, parameter, &value), N_OK) << parameter;
    EXPECT_EQ(value, 77) << parameter;
  }
  // Written with the automatic flag the device reports, the value is taken;
  // the manual flag would be refused.
  const NInt gain = 200;
  ASSERT_EQ(NObjectSetParameterW(camera, CAMERA_PARAMETER_GAIN, &gain), N_OK);
  // Neither this 0 nor the default 64 equals 200, so the check below passes only if the written
  // gain was kept.
  NInt value = 0;
  ASSERT_EQ(NObjectGetParameterW(camera, CAMERA_PARAMETER_GAIN, &value), N_OK);
  EXPECT_EQ(value, gain);
  EXPECT_EQ(CameraStopCapturing(camera), N_OK);
}

TEST_F(CameraModuleTest, UninitialisingWhileCapturingLetsEverythingGo) {
  // Counted before the manager creates anything, so that an equal count later means each COM
  // object of the capture was released.
  const std::int64_t before = LiveComObjects();
  const HCamera camera = OnlyCameraOf("FriendlyName = Cam\nFormats = RGB24 320x240@30\n");
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(CameraStartCapturing(camera), N_OK);
  HNImage image = nullptr;
  ASSERT_EQ(CameraGetCurrentFrame(camera, &image), N_OK);
  NObjectFree(image);
  // There is no stop before this call: uninitialising has to end the running capture itself.
  CameraManUninitialize();
  EXPECT_EQ(LiveComObjects(), before);
  // The device is free for the next initialise.
  const HCamera again = OnlyCameraOf("FriendlyName = Cam\nFormats = RGB24 320x240@30\n");
  ASSERT_NE(again, nullptr);
  // Left capturing on purpose of the check above; the fixture's destructor uninitialises the
  // manager.
  EXPECT_EQ(CameraStartCapturing(again), N_OK);
}

}  // namespace
