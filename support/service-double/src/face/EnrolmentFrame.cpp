/*
 * Turns a gray photo into the kind of frame a camera would deliver: the photo scaled with its
 * proportions kept and centred on an even gray ground. PhotoAtRest asks MakeGrayFrame for an image
 * of the face camera's size, fills it and copies the resampled photo in row by row. A GrayFrame
 * carries the image together with a bare pointer to its pixels and their stride, so the pointer is
 * good only while that image lives.
 */
#include "servicedouble/EnrolmentFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "NImage.h"
#include "NPixelFormat.h"
#include "facecamera/FaceCamera.h"

namespace servicedouble {

namespace {

// The mean level of the camera's wall.
constexpr std::uint8_t kGround = 120;

// Bilinear resampling to width x height; pixel centres map onto pixel
// centres.
faceroad::GrayPixels Resample(const faceroad::GrayPixels& photo, std::uint32_t width,
                              std::uint32_t height) {
  // The photo must have at least one row and one column: with none, the clamps and the
  // subtractions of 1 below have no valid range. PhotoAtRest returns before calling for such a
  // photo.
  faceroad::GrayPixels scaled{width, height, std::vector<std::uint8_t>(std::size_t{width} * height)};
  const double sx = static_cast<double>(photo.width) / width;
  const double sy = static_cast<double>(photo.height) / height;
  const auto at = [&](std::uint32_t x, std::uint32_t y) {
    return static_cast<double>(photo.pixels[std::size_t{y} * photo.width + x]);
  };
  for (std::uint32_t y = 0; y < height; ++y) {
    // Enlarging 4 rows to 8 gives a step of 0.5: row 0 maps to -0.25 and row 7 to 3.25, which the
    // clamp brings to 0 and 3. It also keeps the value non-negative for the unsigned cast.
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, photo.height - 1.0);
    const auto y0 = static_cast<std::uint32_t>(fy);
    // On the last row both neighbours are the same one, so nothing is read past the end.
    const std::uint32_t y1 = std::min(y0 + 1, photo.height - 1);
    for (std::uint32_t x = 0; x < width; ++x) {
      const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, photo.width - 1.0);
      const auto x0 = static_cast<std::uint32_t>(fx);
      const std::uint32_t x1 = std::min(x0 + 1, photo.width - 1);
      const double wx = fx - x0, wy = fy - y0;
      const double top = at(x0, y0) * (1 - wx) + at(x1, y0) * wx;
      const double bottom = at(x0, y1) * (1 - wx) + at(x1, y1) * wx;
      scaled.pixels[std::size_t{y} * width + x] =
          static_cast<std::uint8_t>(std::lround(top * (1 - wy) + bottom * wy));
    }
  }
  return scaled;
}

}  // namespace

GrayFrame MakeGrayFrame(std::int32_t width, std::int32_t height) {
  HNImage hImage = nullptr;
  // The size is checked before the casts, which would turn a negative number into a huge unsigned
  // one.
  if (width <= 0 || height <= 0 ||
      NFailed(NImageCreate(NPF_GRAY8, static_cast<NUInt>(width), static_cast<NUInt>(height), 0, 0,
                           0, &hImage))) {
    throw std::runtime_error("cannot make a frame image");
  }
  GrayFrame frame{faceroad::OwnedObject(hImage), nullptr, 0, width, height};
  NUInt stride = 0;
  void* pixels = nullptr;
  // Rows may be longer than the width, so whoever writes into the frame has to step by this
  // stride.
  NImageGetStride(hImage, &stride);
  NImageGetPixels(hImage, &pixels);
  frame.pixels = static_cast<std::uint8_t*>(pixels);
  frame.stride = stride;
  return frame;
}

GrayFrame PhotoAtRest(const faceroad::GrayPixels& photo) {
  constexpr facecamera::Framing kFraming;
  GrayFrame frame = MakeGrayFrame(kFraming.width, kFraming.height);
  for (std::int32_t y = 0; y < frame.height; ++y) {
    std::memset(frame.pixels + std::size_t(y) * frame.stride, kGround, std::size_t(frame.width));
  }
  if (photo.width == 0 || photo.height == 0) return frame;
  // Fitted into the camera's share of the frame, proportions kept.
  const double share = kFraming.photoPercent / 100.0;
  // The smaller ratio wins, so neither side exceeds its share. With a 640 x 480 frame and a share
  // of 50 percent, a 300 x 600 photo gets min(0.4, 1.07) = 0.4, becomes 120 x 240 and lands at
  // left 260, top 120.
  const double scale = std::min(share * frame.height / photo.height, share * frame.width / photo.width);
  const faceroad::GrayPixels person =
      Resample(photo, std::max(1u, static_cast<std::uint32_t>(photo.width * scale)),
               std::max(1u, static_cast<std::uint32_t>(photo.height * scale)));
  // The copy below does not clip: it relies on a photoPercent of at most 100, which keeps left and
  // top from going negative.
  const std::int32_t left = (frame.width - static_cast<std::int32_t>(person.width)) / 2;
  const std::int32_t top = (frame.height - static_cast<std::int32_t>(person.height)) / 2;
  for (std::uint32_t y = 0; y < person.height; ++y) {
    std::memcpy(frame.pixels + std::size_t(top + static_cast<std::int32_t>(y)) * frame.stride + left,
                person.pixels.data() + std::size_t{y} * person.width, person.width);
  }
  return frame;
}

}  // namespace servicedouble
