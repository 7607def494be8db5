// The motion measure on crafted frames: still and drifting backgrounds,
// the area around the faces that it leaves out, and the streams too short
// or too uneven to measure.
#include <gtest/gtest.h>

#include <vector>

#include "extractors/face/FaceTestSupport.h"
#include "face/stream/MotionMeasure.h"

namespace nle {
namespace {

using facetest::ImagePtr;
using facetest::MakeGrayImage;

constexpr NUInt kSide = 40;  // 10 x 10 blocks

// A uniform frame with one 4 x 4 block at (blockX, blockY) set apart.
std::vector<uint8_t> FramePixels(uint8_t level, int blockX = -1, int blockY = -1,
                                 uint8_t block = 0) {
  std::vector<uint8_t> pixels(kSide * kSide, level);
  for (int y = 0; blockY >= 0 && y < 4; ++y) {
    for (int x = 0; x < 4; ++x) pixels[(4 * blockY + y) * kSide + 4 * blockX + x] = block;
  }
  return pixels;
}

NleDetectionDetails FaceAt(NInt x, NInt y, NInt side) {
  NleDetectionDetails details{};
  details.FaceAvailable = 1;
  details.Face = {x, y, side, side, 0, 0, 0, 90.0};
  return details;
}

struct Stream {
  std::vector<ImagePtr> owners;
  std::vector<HNImage> frames;
  std::vector<NleDetectionDetails> details;

  void Add(ImagePtr frame, const NleDetectionDetails& face) {
    frames.push_back(frame.get());
    owners.push_back(std::move(frame));
    details.push_back(face);
  }
  NInt Motion() const {
    NInt motion = -1;
    EXPECT_EQ(
        NleMeasureMotion(frames.data(), details.data(), static_cast<NInt>(frames.size()), &motion),
        N_OK);
    return motion;
  }
};

TEST(MotionMeasureTest, BackgroundDriftLowersTheMeasure) {
  // Each frame 3 levels brighter: consecutive frames differ by 3, frames
  // five apart (compared from the sixth frame on) by 15.
  struct Case {
    int frames;
    NInt motion;
  };
  // 10 frames: (9 x 3 + 5 x 15) / 14 = 7; 12 frames: (11 x 3 + 7 x 15) / 18 = 7;
  // nine frames or fewer are not measured.
  const std::vector<Case> cases = {{10, 23}, {12, 23}, {9, 0}, {2, 0}};
  for (const Case& c : cases) {
    Stream stream;
    for (int i = 0; i < c.frames; ++i) {
      stream.Add(MakeGrayImage(kSide, kSide, FramePixels(static_cast<uint8_t>(50 + 3 * i))),
                 FaceAt(12, 12, 8));
    }
    EXPECT_EQ(stream.Motion(), c.motion) << c.frames << " frames";
  }
}

TEST(MotionMeasureTest, LeavesOutTheAreaAroundTheFaces) {
  // Face 8 x 8 at (12, 12): the area left out spans pixels 10..21 both ways.
  // Alternate frames change one block by 168; the 84 blocks outside the area
  // make that a difference of 2 per pair. With the second face at x 20 the
  // area spans x 10..29.
  struct Case {
    int blockX;
    int blockY;
    NInt secondFaceX;
    NInt motion;
  };
  const std::vector<Case> cases = {
      {1, 4, 12, 28},  // wholly left of the area
      {2, 4, 12, 30},  // pixels 8..11 reach into it
      {5, 4, 12, 30},  // pixels 20..23 reach into it
      {6, 4, 12, 28},  // wholly right
      {4, 1, 12, 28},  // a row wholly above counts whole
      {4, 2, 12, 30},  // pixels 8..11 reach into it
      {4, 5, 12, 30},  // pixels 20..23 reach into it
      {4, 6, 12, 28},  // a row wholly below
      {6, 4, 20, 30},  // inside the union with the second face's area
      {0, 4, 20, 28},  // the union's rows still count blocks left of it
  };
  for (const Case& c : cases) {
    Stream stream;
    for (int i = 0; i < 10; ++i) {
      const bool odd = i % 2 == 1;
      stream.Add(MakeGrayImage(kSide, kSide,
                               odd ? FramePixels(40, c.blockX, c.blockY, 208) : FramePixels(40)),
                 FaceAt(odd ? c.secondFaceX : 12, 12, 8));
    }
    EXPECT_EQ(stream.Motion(), c.motion)
        << c.blockX << ", " << c.blockY << " face " << c.secondFaceX;
  }
}

TEST(MotionMeasureTest, FramesOfAnotherSizeAreNotMeasured) {
  Stream stream;
  for (int i = 0; i < 10; ++i) {
    const NUInt height = i == 7 ? kSide + 4 : kSide;
    stream.Add(MakeGrayImage(kSide, height,
                             std::vector<uint8_t>(kSide * height, static_cast<uint8_t>(10 * i))),
               FaceAt(12, 12, 8));
  }
  EXPECT_EQ(stream.Motion(), 0);
}

}  // namespace
}  // namespace nle
