/*
 * Builds a shadow in passes over one pixel buffer: clear it, prepare a round soft kernel, turn the
 * dialog's rows into extents, shrink them if the edge must soften inward, stamp the kernel along
 * the outline, then fill the inside. The extents and the kernel are members that the later passes
 * read, so the order in Render matters. The kernel is rebuilt only when a parameter that shapes it
 * changes, whereas the extents are computed afresh for each image.
 */
#include "controls/shadow/ShadowImage.h"

#include <algorithm>
#include <cmath>

namespace zandrel {
namespace {

// A negative size would shrink the image below the dialog; it counts as none.
int SizeOf(const ShadowParameters& parameters) { return std::max<int>(0, parameters.size); }

// COLORREF holds red in its low byte, while the pixel wants blue there, so the channels swap
// places. Pure red, 0x0000FF, at alpha 128 becomes 0x80800000.
std::uint32_t Premultiplied(COLORREF color, std::uint32_t alpha) {
  const std::uint32_t red = (color & 0xFF) * alpha / 255;
  const std::uint32_t green = (color >> 8 & 0xFF) * alpha / 255;
  const std::uint32_t blue = (color >> 16 & 0xFF) * alpha / 255;
  return alpha << 24 | red << 16 | green << 8 | blue;
}

// The offsets are left out because they only move the hole cut by FillSolid and do not touch the
// kernel.
bool SameKernel(const ShadowParameters& a, const ShadowParameters& b) {
  return a.size == b.size && a.sharpness == b.sharpness && a.darkness == b.darkness &&
         a.color == b.color;
}

std::uint32_t* Row(ShadowPixels pixels, int y) { return pixels.topRow + y * pixels.rowStep; }

void Fill(std::uint32_t* row, int from, int to, std::uint32_t value) {
  if (from < to) std::fill(row + from, row + to, value);
}

}  // namespace

int ShadowImage::ImageWidth(int width, const ShadowParameters& parameters) {
  return width + 2 * SizeOf(parameters);
}

int ShadowImage::ImageHeight(int height, const ShadowParameters& parameters) {
  return height + 2 * SizeOf(parameters);
}

void ShadowImage::Render(std::span<const RowSpan> rows, int width,
                         const ShadowParameters& parameters, ShadowPixels pixels) {
  const int size = SizeOf(parameters);
  const int imageWidth = ImageWidth(width, parameters);
  const int imageHeight = ImageHeight(static_cast<int>(rows.size()), parameters);
  // Stamping keeps the larger of the old and new pixel, and filling skips what lies outside the
  // shape, so leftovers from an earlier image would show through.
  for (int y = 0; y < imageHeight; ++y) Fill(Row(pixels, y), 0, imageWidth, 0);
  BuildKernel(parameters);
  FindExtents(rows, size, imageWidth);
  // With a sharpness no larger than the size the count is zero or negative, and no pass runs.
  Erode(parameters.sharpness - size, imageWidth);
  StampEdges(pixels, imageWidth, imageHeight);
  FillSolid(rows, width, parameters, pixels);
}

// Alpha falls linearly from the darkness at the inner radius to nothing one
// pixel beyond the sharpness.
void ShadowImage::BuildKernel(const ShadowParameters& parameters) {
  // A radius of -1 means that no kernel has been built yet.
  if (radius_ >= 0 && SameKernel(parameters, kernelParameters_)) return;
  const int size = SizeOf(parameters);
  const int sharpness = parameters.sharpness;
  const int radius = std::max(size, sharpness);
  // Size 5 and sharpness 2 give radius 5 and inner 3: full darkness up to distance 3, two thirds
  // at 4 and one third at 5.
  const double inner = size > sharpness ? size - sharpness : 0;
  const int side = 2 * radius + 1;
  kernel_.assign(static_cast<std::size_t>(side) * side, 0);
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
      if (distance > radius) continue;
      // A negative sharpness puts inner beyond the radius, so the branch that divides is not
      // reached.
      const double alpha = distance < inner ? parameters.darkness
                                            : (1.0 - (distance - inner) / (sharpness + 1)) *
                                                  parameters.darkness;
      kernel_[static_cast<std::size_t>(dy + radius) * side + dx + radius] =
          Premultiplied(parameters.color, static_cast<std::uint32_t>(alpha));
    }
  }
  radius_ = radius;
  kernelParameters_ = parameters;
}

void ShadowImage::FindExtents(std::span<const RowSpan> rows, int size, int imageWidth) {
  // Left at the maximum and right at 0 make an empty row win both the max and the min in Erode, so
  // it empties its neighbours too.
  const RowSpan empty{imageWidth, 0};
  extents_.assign(rows.size() + 2 * static_cast<std::size_t>(size) + 2, empty);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    if (rows[y].left < rows[y].right)
      extents_[y + size + 1] = {rows[y].left + size, rows[y].right + size};
  }
}

// Shrinks the shape by one pixel per pass, so that a sharpness wider than the
// size softens the edge inward instead of growing the shadow.
void ShadowImage::Erode(int times, int imageWidth) {
  const std::size_t last = extents_.size() - 1;
  for (int pass = 0; pass < times; ++pass) {
    // Rows are changed in place, so the row above is carried along with its old value. Three rows
    // of 2 to 6 shrink the middle one to 3 to 5; next to a guard the row becomes empty.
    RowSpan above{imageWidth, 0};  // the guard row, before this pass changed it
    for (std::size_t y = 1; y < last; ++y) {
      const RowSpan self = extents_[y];
      const RowSpan below = extents_[y + 1];
      extents_[y] = {std::max({above.left, self.left, below.left}) + 1,
                     std::min({above.right, self.right, below.right}) - 1};
      above = self;
    }
  }
}

// Places the kernel only where the shape's outline runs: the start and end of
// each row, widened where the neighbouring rows are shorter.
void ShadowImage::StampEdges(ShadowPixels pixels, int imageWidth, int imageHeight) const {
  const int radius = radius_;
  const int side = 2 * radius + 1;
  auto stamp = [&](int x, int y) {
    const int fromY = std::max(0, y - radius), toY = std::min(imageHeight, y + radius + 1);
    const int fromX = std::max(0, x - radius), toX = std::min(imageWidth, x + radius + 1);
    for (int py = fromY; py < toY; ++py) {
      std::uint32_t* row = Row(pixels, py) + fromX;
      const std::uint32_t* kernelRow =
          kernel_.data() + static_cast<std::size_t>(py - y + radius) * side + (fromX - x + radius);
      // Overlapping stamps take the maximum, not the sum, so the edge never gets darker than the
      // kernel. Alpha is the top byte and the colour is the same throughout, so comparing whole
      // pixels compares alpha.
      for (int i = 0; i < toX - fromX; ++i) row[i] = std::max(row[i], kernelRow[i]);
    }
  };
  // Rows nearer the border than the radius hold no shape: they are either the added margin or were
  // eroded away.
  for (int y = radius; y < imageHeight - radius; ++y) {
    const RowSpan above = extents_[y], self = extents_[y + 1], below = extents_[y + 2];
    if (self.left >= self.right) continue;
    int x = self.left;
    // If this row starts at 2 and the one above at 5, pixels 2 to 5 are stamped, closing the step
    // between them. With equal starts a single pixel is enough.
    for (const int end = std::min(self.right, std::max(above.left, below.left) + 1); x < end; ++x)
      stamp(x, y);
    // Starting no earlier than x keeps short rows from being stamped twice.
    for (x = std::max(x, std::min(above.right, below.right) - 1); x < self.right; ++x)
      stamp(x, y);
  }
}

// Solid inside the grown shape, cleared where the dialog itself lies.
void ShadowImage::FillSolid(std::span<const RowSpan> rows, int width,
                            const ShadowParameters& parameters, ShadowPixels pixels) const {
  const int size = SizeOf(parameters);
  const int height = static_cast<int>(rows.size());
  const int imageWidth = ImageWidth(width, parameters);
  const int imageHeight = ImageHeight(height, parameters);
  const std::uint32_t solid = Premultiplied(parameters.color, parameters.darkness);
  // The range covers the shape's rows and also those where the shifted dialog lies, since a soft
  // edge there must be cleared even outside the shape.
  const int fromY = std::max(0, std::min(radius_, std::max(0, size - parameters.yOffset)));
  const int toY = std::min(
      imageHeight,
      std::max(imageHeight - radius_, std::min(size - parameters.yOffset + height, imageHeight)));
  for (int y = fromY; y < toY; ++y) {
    const RowSpan extent = extents_[y + 1];
    const int left = std::max(0, extent.left), right = std::min(imageWidth, extent.right);
    std::uint32_t* row = Row(pixels, y);
    // The image starts size pixels before the dialog, less the offset: with size 5 and yOffset 2,
    // image row 5 lies over dialog row 2.
    const int dialogRow = y + parameters.yOffset - size;
    if (dialogRow < 0 || dialogRow >= height) {
      Fill(row, left, right, solid);
      continue;
    }
    // An empty dialog row leaves b <= a, so the two solid runs meet.
    const RowSpan covered = rows[dialogRow];
    const int a = covered.left - parameters.xOffset + size;
    const int b = covered.right - parameters.xOffset + size;
    Fill(row, left, std::min(a, right), solid);
    // Clearing is bounded by the image, not the extent, so it also removes soft edge under the
    // dialog. With size 5, xOffset 3, a dialog row of 0 to 10 and an extent of 5 to 15, pixels 2
    // to 12 are cleared and 12 to 15 stay solid.
    Fill(row, std::max(a, 0), std::min(b, imageWidth), 0);
    Fill(row, std::max(b, left), right, solid);
  }
}

}  // namespace zandrel
