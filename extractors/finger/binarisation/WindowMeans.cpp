#include "finger/binarisation/WindowMeans.h"

#include <algorithm>

#include "common/SlidingWindows.h"
#include "finger/arithmetic/ExactDivider.h"
#include "finger/rows/RunningWindow.h"

namespace nfe {

NResult WindowMeans::Allocate(const RowImage& image, std::span<const NULong> radii) {
  image_ = image;
  windowCount_ = std::min(radii.size(), kMaxWindows);
  NULong largest = 0;
  for (std::size_t i = 0; i < windowCount_; ++i) {
    radii_[i] = radii[i];
    largest = std::max(largest, radii[i]);
    N_CHECK(nfeatures::AllocateScratch(NULong{image.width}, columns_[i], true));
    N_CHECK(nfeatures::AllocateScratch(NULong{image.width}, means_[i]));
  }
  // The largest window leaves row y - r - 1 while row y + r is already in.
  return ring_.Allocate(image.width, std::min<NULong>(2 * largest + 2, image.height));
}

void WindowMeans::AddRow(std::size_t window, NULong row, bool add) {
  const NByte* values = ring_.Row(row);
  NUInt* columns = columns_[window].get();
  if (add) {
    for (NULong x = 0; x < image_.width; ++x) columns[x] += values[x];
  } else {
    for (NULong x = 0; x < image_.width; ++x) columns[x] -= values[x];
  }
}

void WindowMeans::Advance(NULong y) {
  const NULong height = image_.height;
  const NULong width = image_.width;
  NULong needed = y;
  for (std::size_t i = 0; i < windowCount_; ++i) needed = std::max(needed, std::min(y + radii_[i], height - 1));
  for (; copiedRows_ <= needed; ++copiedRows_) ring_.Keep(copiedRows_, image_.Row(static_cast<NUInt>(copiedRows_)));

  for (std::size_t i = 0; i < windowCount_; ++i) {
    const NULong radius = radii_[i];
    if (y == 0) {
      for (NULong row = 0; row <= radius && row < height; ++row) AddRow(i, row, true);
    } else {
      if (y + radius < height) AddRow(i, y + radius, true);
      if (y > radius) AddRow(i, y - radius - 1, false);
    }
    const NULong rowCount = nfeatures::SpanAround(y, radius, height).Size();
    const NUInt* columns = columns_[i].get();
    NByte* means = means_[i].get();
    // Away from the side borders every window of the row has one area: its
    // exact reciprocal replaces the division when the sums fit 31 bits.
    const NULong fullArea = rowCount * std::min(2 * radius + 1, width);
    const bool reciprocal = 255 * fullArea < (NULong{1} << 31);
    const ExactDivider divider(reciprocal ? static_cast<NUInt>(fullArea) : 1);
    SlideAlongRow<NULong>(columns, width, radius, [&](NULong x, NULong sum, nfeatures::Span columnSpan) {
      const NULong area = rowCount * columnSpan.Size();
      means[x] = static_cast<NByte>(reciprocal && area == fullArea ? divider.Divide(static_cast<NUInt>(sum))
                                                                   : sum / area);
    });
  }
}

}  // namespace nfe
