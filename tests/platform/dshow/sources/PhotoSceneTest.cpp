/*
 * Checks the scene that shows photos from a folder, both through a running camera graph and by
 * drawing its renderer straight into a canvas. The graph tests fill a folder, name it in the
 * camera's settings and judge the frames by their centre and corner colours. The direct test draws
 * chosen frame numbers and measures where a pure red photo lies, which gives exact positions
 * without a clock or a stream. The folder has to be filled before the scene starts, since a start
 * without a readable photo fails.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dshow/GraphFixture.h"
#include "sources/synthetic/Scene.h"
#include "support/SharedData.h"
#include "support/TempDirectory.h"

namespace {

using platform::dshow::sources::synthetic::Canvas;
using platform::dshow::sources::synthetic::Scene;

class PhotoSceneTest : public GraphTest {};

// Compares exactly, with no tolerance, so a held photo must give the same centre colour from one
// frame to the next.
bool Same(const platform::dshow::sources::synthetic::Bgr& a,
          const platform::dshow::sources::synthetic::Bgr& b) {
  return a.blue == b.blue && a.green == b.green && a.red == b.red;
}

TEST_F(PhotoSceneTest, EachPhotoIsHeldItsFramesInNameOrder) {
  SKIP_WITHOUT_SHARED_DATA("faces/astronaut.png");
  SKIP_WITHOUT_SHARED_DATA("faces/mtfl/lfw_5590/AJ_Cook_0001.jpg");
  const std::filesystem::path photos = std::filesystem::path(root_.Path()) / "photos";
  std::filesystem::create_directories(photos);
  // The copies are named 1 and 2 so that their order is known; one is a PNG and the other a JPEG,
  // so both kinds are read in one run.
  std::filesystem::copy_file(testsupport::SharedDataPath("faces/astronaut.png"), photos / "1.png");
  std::filesystem::copy_file(testsupport::SharedDataPath("faces/mtfl/lfw_5590/AJ_Cook_0001.jpg"),
                             photos / "2.jpg");
  ASSERT_TRUE(Build("Formats = RGB24 320x240@30\nScene = photos " + photos.string() + "\nHold = 2\n"));
  ASSERT_EQ(control_->Run(), S_OK);
  // With two photos held two frames each, frames 0 and 1 show the first, 2 and 3 the second, and
  // frame 4 the first again. Five frames are the fewest that show the return.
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
  // The folder does hold a file with a photo's extension, but its content cannot be decoded.
  std::ofstream(photos / "broken.png") << "not a PNG";
  ASSERT_TRUE(Build("Formats = RGB24 64x48@30\nScene = photos " + photos.string() + "\n"));
  // Building the graph succeeds; the missing photos are reported when the camera starts.
  EXPECT_EQ(control_->Run(), E_FAIL);
}

// A photo of one colour, pure red.
void WriteRedPng(const std::string& path, int width, int height) {
  std::vector<png_byte> pixels(static_cast<std::size_t>(width) * height * 3, 0);
  for (std::size_t at = 0; at < pixels.size(); at += 3) pixels[at] = 255;
  // The simplified libpng interface needs the structure zeroed and its version set before use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that the rows are packed without padding, as the vector is. A
  // failed assertion leaves only this helper, not the test that called it.
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0);
}

// Where the red photo lies in a frame; all -1 when it is not there.
struct Box {
  // Right and bottom lie one past the last red pixel, so the width is a plain difference; an empty
  // box has width and height 0.
  std::int64_t left = -1, top = -1, right = -1, bottom = -1;
  std::int64_t Width() const { return right - left; }
  std::int64_t Height() const { return bottom - top; }
};

// Scans the whole canvas and widens the box around each red pixel it meets.
Box RedBox(const Canvas& canvas) {
  Box box;
  for (std::int64_t y = 0; y < canvas.height; ++y) {
    for (std::int64_t x = 0; x < canvas.width; ++x) {
      const BYTE* bgr = canvas.Row(y) + x * 3;
      // Pixels are stored blue, green, red. The limits leave some room for colours changed by
      // scaling, but an edge pixel mixed with the wall may fall outside them, so sizes are
      // compared to within a pixel.
      if (bgr[2] < 200 || bgr[1] > 50 || bgr[0] > 50) continue;
      // The first red pixel sets the box; otherwise the minimum with -1 would keep left and top at
      // -1 for good.
      if (box.left < 0) box = {x, y, x + 1, y + 1};
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

// What a face camera shows: a textured wall alone for its empty frames,
// then the person's photo fitted into its share of the frame, in the
// middle at first and drifting a pixel a frame each way, to and fro.
TEST(PhotoSceneFraming, TheWallThenThePhotoAtItsShareDrifting) {
  testsupport::TempDirectory folder;
  WriteRedPng(folder.Path("person.png"), 40, 50);
  Scene scene;
  scene.kind = Scene::Kind::kPhotos;
  scene.folder = folder.Folder().string();
  scene.ground = Scene::Ground::kWall;
  scene.photoSize = 70;
  scene.emptyFrames = 3;
  scene.motion = 4;
  scene.lift = 2;
  std::string error;
  const auto renderer =
      platform::dshow::sources::synthetic::MakePhotoScene(scene, 200, 100, error);
  ASSERT_NE(renderer, nullptr) << error;
  Canvas canvas(200, 100);

  for (std::uint64_t frame = 0; frame < scene.emptyFrames; ++frame) {
    renderer->Draw(frame, canvas);
    EXPECT_EQ(RedBox(canvas).left, -1) << "frame " << frame << " shows the wall alone";
  }
  // The canvas still holds the last empty frame, so the spread measured here is the wall's own.
  const auto [darkest, brightest] = std::minmax_element(canvas.pixels.begin(), canvas.pixels.end());
  EXPECT_GT(*brightest - *darkest, 40) << "the wall has texture";

  // 70% of the frame's height; the photo's proportions kept.
  renderer->Draw(scene.emptyFrames, canvas);
  const Box rest = RedBox(canvas);
  // 70% of the height of 100 is 70, and the photo's 40 to 50 proportions make the width 70 * 40 /
  // 50 = 56.
  EXPECT_NEAR(rest.Height(), 70, 1);
  EXPECT_NEAR(rest.Width(), 56, 1);
  // With a box of 56 by 70 the photo rests at left 72 and top 15.
  EXPECT_EQ(rest.left, (200 - rest.Width()) / 2);
  EXPECT_EQ(rest.top, (100 - rest.Height()) / 2);

  // Sideways the drift turns at 4 pixels and repeats after 16 frames; vertically it turns at 2 and
  // repeats after 8. At 6 frames the photo is on its way back from 4, at 2, and already 2 above
  // its rest; at 12 it is 4 to the left and level again.
  const struct {
    std::uint64_t shown;
    std::int64_t right, down;
  } drifts[] = {{1, 1, 1}, {2, 2, 2}, {4, 4, 0}, {6, 2, -2}, {12, -4, 0}, {16, 0, 0}};
  for (const auto& drift : drifts) {
    SCOPED_TRACE(drift.shown);
    // The canvas is reused, so red left over from an earlier drawing would widen the box and show
    // as a wrong position.
    renderer->Draw(scene.emptyFrames + drift.shown, canvas);
    const Box moved = RedBox(canvas);
    EXPECT_EQ(moved.left - rest.left, drift.right);
    EXPECT_EQ(moved.top - rest.top, drift.down);
  }
}

// The keys of a face camera's file reach its scene: the wall alone for the
// empty frames, then the photo.
TEST_F(PhotoSceneTest, TheFileSaysTheGroundAndTheEmptyFrames) {
  testsupport::TempDirectory folder;
  WriteRedPng(folder.Path("person.png"), 40, 50);
  // Two empty frames put the photo first in frame 2. The two numbers of Motion are the sideways
  // and the vertical reach, 4 and 2.
  ASSERT_TRUE(Build("Formats = RGB24 200x100@30\nScene = photos " + folder.Folder().string() +
                    "\nGround = wall\nEmptyFrames = 2\nPhotoSize = 70\nMotion = 4 2\n"));
  ASSERT_EQ(control_->Run(), S_OK);
  const std::vector<SeenFrame> frames = collector_->WaitFor(3);
  ASSERT_EQ(control_->Stop(), S_OK);
  ASSERT_GE(frames.size(), 3u);
  for (const std::size_t frame : {0u, 1u}) {
    EXPECT_LT(frames[frame].centre.red, 200) << "frame " << frame << " shows the wall";
    // A green of 32 is the corner colour that the first test finds when no ground is named.
    EXPECT_NE(frames[frame].corners[0].green, 32) << "not the dark ground";
  }
  EXPECT_GE(frames[2].centre.red, 200) << "the photo";
  EXPECT_LE(frames[2].centre.green, 50);
}

}  // namespace
