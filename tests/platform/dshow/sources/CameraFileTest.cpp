// The photos scene's keys of a camera file (the ground, the photo's share
// of the frame, the empty frames before it and its motion both ways): a
// well-formed line keeps the camera, a malformed one leaves it out, and the
// files left out are listed with what is wrong with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dshow/DShowTest.h"
#include "support/ScopedEnvironment.h"

namespace {

class CameraFileTest : public DShowTest {};

TEST_F(CameraFileTest, ThePhotoSceneKeysAreAcceptedOrTheCameraLeftOut) {
  const struct {
    const char* line;
    bool kept;
  } cases[] = {
      {"Motion = 8", true},          {"Motion = 8 4", true},       {"Motion = 8 4 2", false},
      {"Motion = 8 -4", false},      {"Motion =", false},          {"PhotoSize = 70", true},
      {"PhotoSize = 100", true},     {"PhotoSize = 0", false},     {"PhotoSize = 101", false},
      {"EmptyFrames = 8", true},     {"EmptyFrames = many", false}, {"Ground = wall", true},
      {"Ground = dark", true},       {"Ground = brick", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteCamera("camera", std::string("Formats = RGB24 64x48@30\n") + c.line + "\n");
    EXPECT_EQ(Devices().size(), c.kept ? 1u : 0u);
  }
}

// A file left out is listed with what is wrong with it, while the
// synthetic cameras are among the providers.
TEST_F(CameraFileTest, TheFilesLeftOutAreListedWithTheirLineAndKey) {
  WriteCamera("a", "Formats = RGB24 64x48@30\nGround = brick\n");
  WriteCamera("b", "Formats = RGB24 64x48@30\n");
  WriteCamera("c", "FriendlyName = Third\n");
  const std::vector<platform::dshow::UnusableCaptureSource> unusable =
      platform::dshow::ListUnusableCaptureSources();
  ASSERT_EQ(unusable.size(), 2u);
  EXPECT_TRUE(unusable[0].file.ends_with("/devices/cameras/a.camera")) << unusable[0].file;
  EXPECT_EQ(unusable[0].problem, "line 2: Ground = brick: expected dark or wall");
  EXPECT_TRUE(unusable[1].file.ends_with("/devices/cameras/c.camera")) << unusable[1].file;
  EXPECT_EQ(unusable[1].problem, "no Formats line");
  const testsupport::ScopedEnvironment v4l2Only(platform::dshow::kCaptureSourcesVariable, "v4l2");
  EXPECT_TRUE(platform::dshow::ListUnusableCaptureSources().empty());
}

}  // namespace
