/*
 * Couples a block of pixels with the header data of a DIB section, makes views that share another
 * bitmap's pixels, and describes bitmaps in the forms callers ask for. Whether section_ is set
 * decides if a bitmap counts as a DIB section or a device-dependent one. NewDeviceBitmap makes the
 * latter, and RegisterBitmap then gives the result a handle.
 */
#include "objects/Bitmap.h"

#include <utility>

#include "objects/StockObjects.h"

namespace platform::gdi {

Bitmap::Bitmap(std::unique_ptr<Surface> pixels, std::optional<SectionHeader> section)
    : pixels_(std::move(pixels)), section_(section) {}

std::shared_ptr<Bitmap> Bitmap::ViewOf(std::shared_ptr<const Bitmap> source, const Box& box) {
  std::unique_ptr<Surface> pixels =
      Surface::ViewOf(source->Pixels(), box.left, box.top, box.right, box.bottom);
  if (pixels == nullptr) return nullptr;
  auto view = std::make_shared<Bitmap>(std::move(pixels), source->section_);
  // Taking the source's owner_ rather than the source makes a view of a view lock the same mutex
  // as the first bitmap. The chain of viewed_ pointers keeps that owner alive. The source is moved
  // from last, as section_ and owner_ are read from it before.
  view->owner_ = source->owner_;
  view->viewed_ = std::move(source);
  return view;
}

bool Bitmap::IsMonochrome() const {
  return !IsDibSection() && pixels_->Format().BitsPerPixel() == 1;
}

BITMAP Bitmap::Describe() const {
  // The address of the pixels is given only for a DIB section; a device-dependent bitmap reports
  // null.
  return {0,
          pixels_->Width(),
          pixels_->Height(),
          static_cast<LONG>(pixels_->Stride()),
          1,
          static_cast<WORD>(pixels_->Format().BitsPerPixel()),
          IsDibSection() ? pixels_->Bits() : nullptr};
}

// Only for a DIB section: section_ is read without a test, so callers check IsDibSection() first,
// as GetObjectW's path does.
DIBSECTION Bitmap::DescribeSection() const {
  const Surface& pixels = *pixels_;
  const SectionHeader& section = *section_;
  // The sign carries the row order: 10 rows stored bottom-up give 10, stored top-down -10.
  const LONG height = pixels.Order() == RowOrder::kBottomUp ? pixels.Height() : -pixels.Height();
  DIBSECTION description{};
  description.dsBm = Describe();
  description.dsBmih = {sizeof(BITMAPINFOHEADER),
                        pixels.Width(),
                        height,
                        1,
                        static_cast<WORD>(pixels.Format().BitsPerPixel()),
                        section.compression,
                        static_cast<DWORD>(pixels.Size()),
                        section.xPelsPerMeter,
                        section.yPelsPerMeter,
                        section.clrUsed,
                        section.clrImportant};
  // Indexed and 24-bit formats leave the masks at the zeros they were initialised with.
  if (!pixels.Format().IsIndexed() && pixels.Format().BitsPerPixel() != 24) {
    const BitFields& fields = pixels.Format().Fields();
    description.dsBitfields[0] = fields.red.mask;
    description.dsBitfields[1] = fields.green.mask;
    description.dsBitfields[2] = fields.blue.mask;
  }
  return description;
}

DibHeader Bitmap::DescribeAsDib(DWORD headerSize) const {
  const Surface& pixels = *pixels_;
  const unsigned bits = pixels.Format().BitsPerPixel();
  // The size follows the row length of a DIB, not the surface's own stride, and the height stays
  // positive whatever order the surface stores its rows in.
  const std::uint64_t size = DibStride(static_cast<std::uint64_t>(pixels.Width()), bits) *
                             static_cast<std::uint64_t>(pixels.Height());
  return {headerSize,
          pixels.Width(),
          pixels.Height(),
          1,
          static_cast<WORD>(bits),
          section_ ? section_->compression : BI_RGB,
          static_cast<DWORD>(size),
          section_ ? section_->xPelsPerMeter : 0,
          section_ ? section_->yPelsPerMeter : 0,
          0,
          0};
}

PixelFormat DeviceFormat(unsigned bitsPerPixel) {
  if (bitsPerPixel <= 8) return PixelFormat::Indexed(bitsPerPixel, DefaultColors(bitsPerPixel));
  if (bitsPerPixel == 24) return PixelFormat::Rgb24();
  return PixelFormat::Masked(bitsPerPixel, BitFields::DefaultsFor(bitsPerPixel));
}

std::shared_ptr<Bitmap> NewDeviceBitmap(const PixelFormat& format, LONG width, LONG height) {
  // The stock bitmap is shared, not new, and comes back whatever format was asked for. This test
  // comes first, so a width of 0 with a negative height also gets it.
  if (width == 0 || height == 0) return StockBitmap();
  const std::uint64_t stride =
      DeviceStride(static_cast<std::uint64_t>(width), format.BitsPerPixel());
  // The stride worked out from a negative width is meaningless, but this test refuses it before
  // any pixels are allocated.
  if (width < 0 || height < 0 || !BlockSize(stride, static_cast<std::uint64_t>(height))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::unique_ptr<Surface> pixels = Surface::Allocate(
      format, {width, height, static_cast<std::size_t>(stride), RowOrder::kTopDown});
  if (pixels == nullptr) return nullptr;
  return std::make_shared<Bitmap>(std::move(pixels), std::nullopt);
}

HBITMAP RegisterBitmap(std::shared_ptr<Bitmap> bitmap) {
  // The stock bitmap, which NewDeviceBitmap may return, has its handle already. Entering it again
  // would overwrite that handle and clear its stock mark.
  if (bitmap->IsStock()) return static_cast<HBITMAP>(bitmap->Handle());
  return Register<HBITMAP>(std::move(bitmap));
}

}  // namespace platform::gdi
