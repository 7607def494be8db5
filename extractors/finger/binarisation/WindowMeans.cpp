/*
 * Keeps the means of several square windows over one image while the caller overwrites that image
 * from the top down. Advance first copies the rows its windows need into the ring, then updates
 * each window's column sums from those copies alone. Calls must go row by row from 0, because each
 * one adjusts the sums left by the last.
 */
#include "finger/binarisation/WindowMeans.h"

#include <algorithm>

#include "common/SlidingWindows.h"

namespace nfe {

NResult WindowMeans::Allocate(const RowImage& image, std::span<const NULong> radii) {
  image_ = image;
  windowCount_ = std::min(radii.size(), kMaxWindows);
  NULong largest = 0;
  for (std::size_t i = 0; i < windowCount_; ++i) {
    radii_[i] = radii[i];
    largest = std::max(largest, radii[i]);
    N_CHECK(columns_[i].Allocate(image.width, image.height, radii[i]));
    N_CHECK(nfeatures::AllocateScratch(NULong{image.width}, means_[i]));
  }
  // The largest window leaves row y - r - 1 while row y + r is already in.
  return ring_.Allocate(image.width, std::min<NULong>(2 * largest + 2, image.height));
}

void WindowMeans::Advance(NULong y) {
  const NULong height = image_.height;
  NULong needed = y;
  for (std::size_t i = 0; i < windowCount_; ++i) needed = std::max(needed, std::min(y + radii_[i], height - 1));
  for (; copiedRows_ <= needed; ++copiedRows_) ring_.Keep(copiedRows_, image_.Row(static_cast<NUInt>(copiedRows_)));

  for (std::size_t i = 0; i < windowCount_; ++i) {
    const NULong radius = radii_[i];
    ColumnSums& columns = columns_[i];
    if (y == 0) {
      for (NULong row = 0; row <= radius && row < height; ++row) columns.Exchange(ring_.Row(row), nullptr);
    } else {
      // A null stands for a row outside the image. With radius 2, row 0 takes in rows 0 to 2, row
      // 1 adds row 3 and drops nothing, and row 3 adds row 5 and drops row 0.
      const NByte* entering = y + radius < height ? ring_.Row(y + radius) : nullptr;
      const NByte* leaving = y > radius ? ring_.Row(y - radius - 1) : nullptr;
      if (entering != nullptr || leaving != nullptr) columns.Exchange(entering, leaving);
    }
    columns.WindowMeans(nfeatures::SpanAround(y, radius, height).Size(), means_[i].get());
  }
}

}  // namespace nfe
