// The pixels a trace erased, in order, so that they can be put back: the
// skeleton is changed and restored in place instead of being copied for
// each trace.
#pragma once

#include "common/ScratchBlock.h"
#include "finger/skeleton/SkeletonPixels.h"

namespace nfe {

struct PixelPoint {
  NInt x;
  NInt y;

  friend bool operator==(PixelPoint, PixelPoint) = default;
};

class PixelTrail {
 public:
  // Room for capacity points; a trace never records more than it steps.
  NResult Allocate(NULong capacity) {
    capacity_ = capacity;
    count_ = 0;
    return nfeatures::AllocateScratch(capacity, points_);
  }

  // Erases (x, y) and records it; a full trail leaves the pixel as it is,
  // so that whatever it erased can always be restored.
  void Erase(const RowImage& image, NInt x, NInt y) { Erase(PixelAt(image, x, y), x, y); }

  // The same for the pixel of (x, y) that the caller holds already.
  void Erase(NByte& pixel, NInt x, NInt y) {
    if (count_ == capacity_) return;
    points_[count_++] = {x, y};
    pixel = kBackgroundPixel;
  }

  // Sets every recorded pixel back to ridge and forgets them.
  void Restore(const RowImage& image) {
    RestoreFrom(image, 0);
  }

  // Restores the pixels recorded from position mark on.
  void RestoreFrom(const RowImage& image, NULong mark) {
    // Locals, since a pixel store might otherwise alias the members.
    NByte* const* rows = image.rows;
    const PixelPoint* points = points_.get();
    for (NULong i = mark, end = count_; i < end; ++i) rows[points[i].y][points[i].x] = kRidgePixel;
    count_ = mark;
  }

  NULong Count() const { return count_; }

 private:
  NULong capacity_ = 0;
  NULong count_ = 0;
  nfeatures::Scratch<PixelPoint> points_;
};

}  // namespace nfe
