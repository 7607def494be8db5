// The drop shadow's picture, computed from the dialog's shape alone: a
// premultiplied BGRA image, larger than the dialog by the shadow size on
// every side, opaque only where the offset dialog does not cover it, with a
// soft edge of the sharpness' width around the grown shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "style/ShadowParameters.h"

namespace zandrel {

// The inside of one window row: the pixels x with left <= x < right (empty
// when left >= right).
struct RowSpan {
  int left = 0;
  int right = 0;
};

// Where the image goes: pixel (x, y) of the image is topRow[y * rowStep + x],
// so that a bottom-up DIB is written in place with a negative step.
struct ShadowPixels {
  std::uint32_t* topRow = nullptr;
  std::ptrdiff_t rowStep = 0;
};

// Computes shadow images, keeping its working rows and the last kernel
// between calls so that rebuilding a shadow of the same dialog allocates
// nothing.
class ShadowImage {
 public:
  // The image's size for a dialog `width` x `height`: the shadow size, as
  // clamped, added on every side.
  static int ImageWidth(int width, const ShadowParameters& parameters);
  static int ImageHeight(int height, const ShadowParameters& parameters);

  // Writes every pixel of the ImageWidth x ImageHeight image for a dialog
  // `width` pixels wide whose rows are `rows` (one per window row). No pixel
  // outside the image is written, whatever the parameters.
  void Render(std::span<const RowSpan> rows, int width, const ShadowParameters& parameters,
              ShadowPixels pixels);

 private:
  void BuildKernel(const ShadowParameters& parameters);
  void FindExtents(std::span<const RowSpan> rows, int size, int imageWidth);
  void Erode(int times, int imageWidth);
  void StampEdges(ShadowPixels pixels, int imageWidth, int imageHeight) const;
  void FillSolid(std::span<const RowSpan> rows, int width, const ShadowParameters& parameters,
                 ShadowPixels pixels) const;

  // Image row y's extent is extents_[y + 1]; the first and last are empty
  // guards.
  std::vector<RowSpan> extents_;
  std::vector<std::uint32_t> kernel_;
  int radius_ = -1;
  ShadowParameters kernelParameters_{};
};

}  // namespace zandrel
