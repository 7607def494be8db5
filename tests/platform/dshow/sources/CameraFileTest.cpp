// The photos scene's keys of a camera file (the ground, the photo's share
// of the frame, the empty frames before it and its motion both ways): a
// well-formed line keeps the camera, a malformed one leaves it out.
#include <gtest/gtest.h>

#include <string>

#include "platform/dshow/DShowTest.h"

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

}  // namespace
