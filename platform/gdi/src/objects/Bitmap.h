// Bitmaps: pixels and what GetObjectW tells about them.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "bitmaps/DibInfo.h"
#include "objects/ObjectTable.h"
#include "bitmaps/Surface.h"
#include "regions/Region.h"

namespace platform::gdi {

class Bitmap : public GdiObject {
 public:
  // What a DIB section keeps of the header it was made from.
  struct SectionHeader {
    DWORD compression;
    LONG xPelsPerMeter;
    LONG yPelsPerMeter;
    DWORD clrUsed;
    DWORD clrImportant;
  };

  Bitmap(std::unique_ptr<Surface> pixels, std::optional<SectionHeader> section);
  // A bitmap over the box of the source's pixels, sharing them: what is
  // drawn into one shows in the other. It keeps the source's pixels alive
  // and describes itself as the source does (a DIB section stays one).
  // Nothing where Surface::ViewOf gives nothing.
  static std::shared_ptr<Bitmap> ViewOf(std::shared_ptr<const Bitmap> source, const Box& box);

  Surface& Pixels() const { return *pixels_; }
  // The lock of the pixels, shared with the views of the same block
  // (objects/PixelsHeld.h).
  std::mutex& PixelMutex() const { return owner_->pixelMutex_; }
  bool IsDibSection() const { return section_.has_value(); }
  // A device-dependent bitmap of 1 bit, drawn through the contexts' text
  // and background colours.
  bool IsMonochrome() const;

  BITMAP Describe() const;
  DIBSECTION DescribeSection() const;
  // The header of bottom-up DIB rows in the bitmap's own format, headerSize
  // bytes long; colours used and important are 0.
  DibHeader DescribeAsDib(DWORD headerSize) const;

 private:
  std::unique_ptr<Surface> pixels_;
  std::optional<SectionHeader> section_;
  // The bitmap whose pixels a view shares; none for a bitmap of its own.
  std::shared_ptr<const Bitmap> viewed_;
  // The bitmap whose block the pixels are: this one, or the source of every
  // view of views; kept alive through viewed_.
  const Bitmap* owner_ = this;
  mutable std::mutex pixelMutex_;
};

// The format of a device-dependent bitmap of 1, 4, 8, 16, 24 or 32 bits.
PixelFormat DeviceFormat(unsigned bitsPerPixel);

// A zeroed device-dependent bitmap, or for a width or height of 0 the stock
// one; NULL with the last error set when the pixels cannot be had.
std::shared_ptr<Bitmap> NewDeviceBitmap(const PixelFormat& format, LONG width, LONG height);

// Registers a new bitmap; NULL (the bitmap dropped) when the table is full.
HBITMAP RegisterBitmap(std::shared_ptr<Bitmap> bitmap);

}  // namespace platform::gdi
