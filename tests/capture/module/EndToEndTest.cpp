// Frames of synthetic pattern cameras through SensorHub and the camera
// module: the picture arrives upright in RGB order with its counter rising,
// for every kind of stream a camera may deliver, at another size after a
// format change, and mirrored as SensorHub's parameters ask.
#include <string>

#include "Camera.h"
#include "NImage.h"
#include "NParameters.h"
#include "NPixelFormat.h"
#include "capture/module/CameraModuleTest.h"
#include "capture/module/PatternImage.h"

namespace {

using namespace platform::dshow::sources::synthetic;

// The next frame, checked for size, pixel format and the pattern's corners
// in the order given; its counter, or -1 when the frame did not come.
int NextPatternFrame(HCamera camera, NUInt width, NUInt height, int tolerance,
                     const Bgr (&corners)[4]) {
  HNImage image = nullptr;
  if (CameraGetCurrentFrame(camera, &image) != N_OK) {
    ADD_FAILURE() << "no frame";
    return -1;
  }
  NUInt seenWidth = 0, seenHeight = 0;
  NPixelFormat format = 0;
  NImageGetWidth(image, &seenWidth);
  NImageGetHeight(image, &seenHeight);
  NImageGetPixelFormat(image, &format);
  EXPECT_EQ(seenWidth, width);
  EXPECT_EQ(seenHeight, height);
  EXPECT_EQ(format, NPF_RGB24);
  const PatternImage seen = PatternImage::Of(image);
  NObjectFree(image);
  const char* names[] = {"top left", "top right", "bottom left", "bottom right"};
  for (int corner = 0; corner < 4; ++corner) {
    const Rgb expected = RgbOf(corners[corner]);
    EXPECT_TRUE(Near(seen.corners[corner], expected, tolerance))
        << names[corner] << " is " << seen.corners[corner].red << "," << seen.corners[corner].green
        << "," << seen.corners[corner].blue << ", expected " << expected.red << ","
        << expected.green << "," << expected.blue;
  }
  return seen.counter;
}

constexpr Bgr kUpright[4] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};

TEST_F(CameraModuleTest, ThirtyPatternFramesThenAnotherSizeAndBothMirrors) {
  const HCamera camera = OnlyCameraOf(
      "FriendlyName = Desk\nScene = pattern\nFormats = RGB24 640x480@30, RGB24 1280x720@30\n");
  ASSERT_NE(camera, nullptr);
  VideoFormat listed[2] = {};
  ASSERT_EQ(CameraGetVideoFormats(camera, nullptr), 2);
  ASSERT_EQ(CameraGetVideoFormats(camera, listed), 2);
  ASSERT_EQ(listed[1].width, 1280);

  ASSERT_EQ(CameraStartCapturing(camera), N_OK);
  int last = -1;
  for (int frame = 0; frame < 30; ++frame) {
    const int counter = NextPatternFrame(camera, 640, 480, 0, kUpright);
    EXPECT_GT(counter, last) << "frame " << frame;
    last = counter;
  }
  ASSERT_EQ(CameraStopCapturing(camera), N_OK);

  ASSERT_EQ(CameraSetVideoFormat(camera, &listed[1]), N_OK);
  ASSERT_EQ(CameraStartCapturing(camera), N_OK);
  const struct Mirror {
    NBool horizontal;
    NBool vertical;
    Bgr corners[4];
  } mirrors[] = {
      {NFalse, NFalse, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
      {NTrue, NFalse, {kTopRight, kTopLeft, kBottomRight, kBottomLeft}},
      {NFalse, NTrue, {kBottomLeft, kBottomRight, kTopLeft, kTopRight}},
      {NTrue, NTrue, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
  };
  for (const Mirror& mirror : mirrors) {
    SCOPED_TRACE(testing::Message() << "mirrors " << mirror.horizontal << mirror.vertical);
    ASSERT_EQ(NObjectSetParameterW(camera, CAMERA_PARAMETER_MIRROR_HORIZONTAL, &mirror.horizontal),
              N_OK);
    ASSERT_EQ(NObjectSetParameterW(camera, CAMERA_PARAMETER_MIRROR_VERTICAL, &mirror.vertical),
              N_OK);
    NextPatternFrame(camera, 1280, 720, 0, mirror.corners);
  }
  EXPECT_EQ(CameraStopCapturing(camera), N_OK);
}

TEST_F(CameraModuleTest, EveryKindOfStreamArrivesUprightAsRgb) {
  // YUY2 loses colour precision to its video range and shared chroma, MJPG
  // to compression.
  const struct Case {
    const char* format;
    int tolerance;
  } cases[] = {{"RGB24-TOPDOWN 640x480@30", 0}, {"YUY2 640x480@30", 4}, {"MJPG 640x480@30", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const HCamera camera =
        OnlyCameraOf(std::string("FriendlyName = Desk\nScene = pattern\nFormats = ") + c.format + "\n");
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(CameraStartCapturing(camera), N_OK);
    int last = -1;
    for (int frame = 0; frame < 5; ++frame) {
      const int counter = NextPatternFrame(camera, 640, 480, c.tolerance, kUpright);
      EXPECT_GT(counter, last) << "frame " << frame;
      last = counter;
    }
    EXPECT_EQ(CameraStopCapturing(camera), N_OK);
    CameraManUninitialize();
  }
}

}  // namespace
