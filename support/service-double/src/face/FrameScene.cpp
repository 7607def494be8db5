/*
 * Draws artificial camera frames: a textured wall with a photo of a person in front that sways a
 * little from frame to frame. The constructor computes the wall once, Present scales the photo
 * once, and Draw only copies the two into the caller's buffer. A picture depends on nothing but
 * the frame number, the photo and the number of empty frames, so the same sequence can be drawn
 * again.
 */
#include "servicedouble/FrameScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "NImage.h"
#include "NPixelFormat.h"

namespace servicedouble {

namespace {

constexpr double kPersonHeightShare = 0.70;
constexpr double kPersonWidthShare = 0.85;

// A triangle wave from -amplitude to amplitude in steps of `step` per frame,
// so that the face moves a few pixels each frame and comes back.
std::int32_t Drift(std::uint64_t frame, std::int32_t amplitude, std::int32_t step) {
  // For amplitude 8 and step 2 the period is 16 frames: frame 0 gives -8, frame 8 gives 8, frame 9
  // gives 6 and frame 16 is back at -8. The step must divide the amplitude and not exceed it, or
  // the wave jumps or the period becomes 0.
  const std::uint64_t period = 4 * static_cast<std::uint64_t>(amplitude / step);
  const auto phase = static_cast<std::int32_t>(frame % period) * step;
  return phase <= 2 * amplitude ? phase - amplitude : 3 * amplitude - phase;
}

// Bilinear resampling to width x height; pixel centres map onto pixel
// centres.
faceroad::GrayPixels Resample(const faceroad::GrayPixels& photo, std::uint32_t width,
                              std::uint32_t height) {
  faceroad::GrayPixels scaled{width, height, std::vector<std::uint8_t>(std::size_t{width} * height)};
  const double sx = static_cast<double>(photo.width) / width;
  const double sy = static_cast<double>(photo.height) / height;
  const auto at = [&](std::uint32_t x, std::uint32_t y) {
    return static_cast<double>(photo.pixels[std::size_t{y} * photo.width + x]);
  };
  for (std::uint32_t y = 0; y < height; ++y) {
    // Halving 4 rows to 2 maps row 0 to 0.5 and row 1 to 2.5, so each result averages two
    // neighbours. The photo must not be empty, which Present ensures.
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, photo.height - 1.0);
    const auto y0 = static_cast<std::uint32_t>(fy);
    const std::uint32_t y1 = std::min(y0 + 1, photo.height - 1);
    for (std::uint32_t x = 0; x < width; ++x) {
      const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, photo.width - 1.0);
      const auto x0 = static_cast<std::uint32_t>(fx);
      const std::uint32_t x1 = std::min(x0 + 1, photo.width - 1);
      const double wx = fx - x0, wy = fy - y0;
      const double top = at(x0, y0) * (1 - wx) + at(x1, y0) * wx;
      const double bottom = at(x0, y1) * (1 - wx) + at(x1, y1) * wx;
      // The weights add up to 1, so the result stays within a byte.
      scaled.pixels[std::size_t{y} * width + x] =
          static_cast<std::uint8_t>(std::lround(top * (1 - wy) + bottom * wy));
    }
  }
  return scaled;
}

}  // namespace

SceneImage FrameScene::MakeImage() {
  HNImage hImage = nullptr;
  if (NFailed(NImageCreate(NPF_GRAY8, kWidth, kHeight, 0, 0, 0, &hImage))) {
    throw std::runtime_error("cannot make a frame image");
  }
  SceneImage frame{faceroad::OwnedObject(hImage), nullptr, 0};
  NUInt stride = 0;
  void* pixels = nullptr;
  NImageGetStride(hImage, &stride);
  NImageGetPixels(hImage, &pixels);
  // Points into the image's own memory and is valid only as long as that image; rows are `stride`
  // bytes apart.
  frame.pixels = static_cast<std::uint8_t*>(pixels);
  frame.stride = stride;
  return frame;
}

FrameScene::FrameScene(std::uint32_t emptyFrames)
    : emptyFrames_(emptyFrames), background_(std::size_t{kWidth} * kHeight) {
  // A wall with soft stripes and a faint grain: texture for the detector to
  // reject, without anything face-like in it.
  for (std::int32_t y = 0; y < kHeight; ++y) {
    for (std::int32_t x = 0; x < kWidth; ++x) {
      // The waves add at most 30 and 6 to either side of 120, so the level stays between 84 and
      // 156 and fits a byte.
      const double level = 120 + 30 * std::sin(x / 23.0) * std::cos(y / 31.0) +
                           6 * std::sin(x * 1.7 + y * 2.3);
      background_[std::size_t(y) * kWidth + x] = static_cast<std::uint8_t>(std::lround(level));
    }
  }
}

void FrameScene::Present(const faceroad::GrayPixels& photo) {
  if (photo.width == 0 || photo.height == 0) {
    // An empty photo takes the person away: with a height of 0, DrawPerson copies no rows and the
    // wall remains.
    person_ = {};
    return;
  }
  // The smaller scale is used, so the person keeps within both shares of the frame.
  const double scale = std::min(kPersonHeightShare * kHeight / photo.height,
                                kPersonWidthShare * kWidth / photo.width);
  person_ = Resample(photo, std::max(1u, static_cast<std::uint32_t>(std::lround(photo.width * scale))),
                     std::max(1u, static_cast<std::uint32_t>(std::lround(photo.height * scale))));
}

void FrameScene::Draw(std::uint64_t frame, std::uint8_t* pixels, std::size_t stride) const {
  DrawBackground(pixels, stride);
  // Nobody is there during the first emptyFrames_ frames; returning here also keeps the
  // subtraction below from wrapping.
  if (frame < emptyFrames_) return;
  const std::uint64_t moving = frame - emptyFrames_;
  // Both waves repeat after 16 frames, and so does the picture. The shift by 3 puts them out of
  // step: the first frame with the person is drawn at -8, -1.
  DrawPerson(Drift(moving, 8, 2), Drift(moving + 3, 4, 1), pixels, stride);
}

void FrameScene::DrawAtRest(std::uint8_t* pixels, std::size_t stride) const {
  DrawBackground(pixels, stride);
  DrawPerson(0, 0, pixels, stride);
}

void FrameScene::DrawBackground(std::uint8_t* pixels, std::size_t stride) const {
  for (std::int32_t y = 0; y < kHeight; ++y) {
    std::memcpy(pixels + std::size_t(y) * stride, background_.data() + std::size_t(y) * kWidth,
                kWidth);
  }
}

void FrameScene::DrawPerson(std::int32_t dx, std::int32_t dy, std::uint8_t* pixels,
                            std::size_t stride) const {
  const std::int32_t left = (kWidth - static_cast<std::int32_t>(person_.width)) / 2 + dx;
  const std::int32_t top = (kHeight - static_cast<std::int32_t>(person_.height)) / 2 + dy;
  // Rows above the frame are skipped: with top -5 the copy starts at the person's row 5, which
  // lands on frame row 0.
  for (std::int32_t y = std::max(0, -top); y < static_cast<std::int32_t>(person_.height); ++y) {
    if (top + y >= kHeight) break;
    const std::int32_t from = std::max(0, -left);
    const std::int32_t to = std::min<std::int32_t>(person_.width, kWidth - left);
    // A negative difference would become a huge length in memcpy.
    if (to <= from) continue;
    std::memcpy(pixels + std::size_t(top + y) * stride + (left + from),
                person_.pixels.data() + std::size_t(y) * person_.width + from, to - from);
  }
}

}  // namespace servicedouble
