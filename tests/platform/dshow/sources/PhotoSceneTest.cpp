#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dshow/GraphFixture.h"
#include "support/SharedData.h"

namespace {

class PhotoSceneTest : public GraphTest {};

bool Same(const platform::dshow::sources::synthetic::Bgr& a,
          const platform::dshow::sources::synthetic::Bgr& b) {
  return a.blue == b.blue && a.green == b.green && a.red == b.red;
}

TEST_F(PhotoSceneTest, EachPhotoIsHeldItsFramesInNameOrder) {
  SKIP_WITHOUT_SHARED_DATA("faces/astronaut.png");
  SKIP_WITHOUT_SHARED_DATA("faces/mtfl/lfw_5590/AJ_Cook_0001.jpg");
  const std::filesystem::path photos = std::filesystem::path(root_.Path()) / "photos";
  std::filesystem::create_directories(photos);
  std::filesystem::copy_file(testsupport::SharedDataPath("faces/astronaut.png"), photos / "1.png");
  std::filesystem::copy_file(testsupport::SharedDataPath("faces/mtfl/lfw_5590/AJ_Cook_0001.jpg"),
                             photos / "2.jpg");
  ASSERT_TRUE(Build("Formats = RGB24 320x240@30\nScene = photos " + photos.string() + "\nHold = 2\n"));
  ASSERT_EQ(control_->Run(), S_OK);
  const std::vector<SeenFrame> frames = collector_->WaitFor(5);
  ASSERT_EQ(control_->Stop(), S_OK);
  ASSERT_GE(frames.size(), 5u);
  EXPECT_TRUE(Same(frames[0].centre, frames[1].centre));
  EXPECT_FALSE(Same(frames[1].centre, frames[2].centre)) << "the second photo";
  EXPECT_TRUE(Same(frames[2].centre, frames[3].centre));
  EXPECT_TRUE(Same(frames[0].centre, frames[4].centre)) << "round again";
  // Both photos are squares scaled into a wider frame over a dark ground.
  EXPECT_EQ(frames[0].corners[0].green, 32);
}

TEST_F(PhotoSceneTest, AFolderWithoutReadablePhotosFailsTheRun) {
  const std::filesystem::path photos = std::filesystem::path(root_.Path()) / "empty";
  std::filesystem::create_directories(photos);
  std::ofstream(photos / "broken.png") << "not a PNG";
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\nScene = photos " + photos.string() + "\n"));
  EXPECT_EQ(control_->Run(), E_FAIL);
}

}  // namespace
