// Creating bitmaps and reading their rows as stored.
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "objects/Bitmap.h"
#include "contexts/DeviceContext.h"
#include "bitmaps/DibLines.h"
#include "exports/Guarded.h"
#include "objects/PixelsHeld.h"
#include "platform/FaultSeams.h"
#include "platform/BitmapViews.h"

namespace gdi = platform::gdi;
using platform::gdi::Bitmap;
using platform::gdi::DibDescription;
using platform::gdi::DibHeader;
using platform::gdi::Guarded;
using platform::gdi::PixelFormat;
using platform::gdi::Surface;

namespace {

// The depth a device-dependent bitmap gets for the bits asked for.
std::optional<unsigned> DeviceDepth(UINT bitsPerPixel) {
  // Rounds up to the nearest depth listed: 5 bits give 8 and 17 give 24, while 0 and anything
  // above 32 give nothing.
  for (const unsigned depth : {1u, 4u, 8u, 16u, 24u, 32u}) {
    if (bitsPerPixel != 0 && bitsPerPixel <= depth) return depth;
  }
  return std::nullopt;
}

std::optional<PixelFormat> CompatibleFormatOf(HDC dc) {
  const auto context = gdi::FindContext(dc);
  // FindContext has already set ERROR_INVALID_HANDLE, so callers return NULL without setting an
  // error of their own.
  if (context == nullptr) return std::nullopt;
  // Keeps another thread from replacing the selected bitmap while its format is copied out.
  std::lock_guard lock(gdi::SelectionMutex());
  return context->CompatibleFormat();
}

HBITMAP Refuse(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    const std::optional<unsigned> depth = DeviceDepth(bitsPerPixel);
    if (planes != 1 || !depth) return Refuse(ERROR_INVALID_PARAMETER);
    std::shared_ptr<Bitmap> bitmap = gdi::NewDeviceBitmap(gdi::DeviceFormat(*depth), width, height);
    if (bitmap == nullptr) return nullptr;
    // The new bitmap may be the shared stock one, whose pixels must not take the caller's bits.
    if (bits != nullptr && !bitmap->IsStock()) {
      // Copied as one block, so bits must point to at least Size() bytes, with the rows laid out
      // as the surface stores them.
      std::memcpy(bitmap->Pixels().Bits(), bits, bitmap->Pixels().Size());
    }
    return gdi::RegisterBitmap(std::move(bitmap));
  });
}

HBITMAP platform::CreateBitmapView(HBITMAP source, const RECT* area) {
  return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    std::shared_ptr<Bitmap> viewed = gdi::FindObjectOf<Bitmap>(source);
    if (viewed == nullptr) return nullptr;
    if (area == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    std::shared_ptr<Bitmap> view =
        Bitmap::ViewOf(std::move(viewed), {area->left, area->top, area->right, area->bottom});
    if (view == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    return gdi::RegisterBitmap(std::move(view));
  });
}

// The depth follows what is selected into dc: a memory context that still holds its stock bitmap
// passes on that bitmap's format, and the screen's context gives 32 bits.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    const std::optional<PixelFormat> format = CompatibleFormatOf(dc);
    if (!format) return nullptr;
    std::shared_ptr<Bitmap> bitmap = gdi::NewDeviceBitmap(*format, width, height);
    return bitmap != nullptr ? gdi::RegisterBitmap(std::move(bitmap)) : nullptr;
  });
}

HBITMAP CreateDIBSection(HDC /*dc*/, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD /*offset*/) {
  // Cleared before any check, so that a failed call leaves no stale address with the caller.
  if (bits != nullptr) *bits = nullptr;
  return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    // The pixels always come from memory allocated here, which is why the offset into a section is
    // ignored.
    if (section != nullptr) return Refuse(ERROR_NOT_SUPPORTED);
    std::optional<DibDescription> dib = gdi::ReadDibInfo(info, usage, true);
    if (!dib) return nullptr;
    std::unique_ptr<Surface> pixels = Surface::Allocate(std::move(dib->format), dib->shape);
    if (pixels == nullptr) return nullptr;
    const DibHeader& header = dib->header;
    // Taken now because pixels is null after the move below. Moving the unique_ptr hands over the
    // surface without relocating it, so the address stays good.
    BYTE* const block = pixels->Bits();
    const HBITMAP bitmap = gdi::RegisterBitmap(std::make_shared<Bitmap>(
        std::move(pixels),
        Bitmap::SectionHeader{header.compression, header.xPelsPerMeter, header.yPelsPerMeter,
                              header.clrUsed, header.clrImportant}));
    // The address goes out only together with a handle, since the block belongs to the bitmap
    // behind it.
    if (bitmap != nullptr && bits != nullptr) *bits = block;
    return bitmap;
  });
}

// Two descriptions are at work: header gives the size of the new bitmap, while info describes the
// rows in bits and is read only with CBM_INIT. The format comes from dc, not from either of them.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  return Guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
    const std::optional<PixelFormat> format = CompatibleFormatOf(dc);
    const std::optional<DibHeader> size = gdi::ReadDibHeader(header);
    if (!format || !size) return nullptr;
    std::optional<DibDescription> dib;
    if ((init & CBM_INIT) != 0) {
      dib = gdi::ReadDibInfo(info, usage, true);
      if (!dib) return nullptr;
      if (bits == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    }
    // The smallest LONG has no positive counterpart, so negating it for the bitmap's height would
    // overflow.
    if (size->height == std::numeric_limits<LONG>::min()) return Refuse(ERROR_INVALID_PARAMETER);
    // A negative height is only a mark of row order in a DIB: -32 makes a bitmap 32 rows tall.
    std::shared_ptr<Bitmap> bitmap =
        gdi::NewDeviceBitmap(*format, size->width, size->height < 0 ? -size->height : size->height);
    if (bitmap == nullptr) return nullptr;
    if (dib && !bitmap->IsStock()) {
      // Offers all rows of the DIB; ReadDibLines converts them to the bitmap's format and drops
      // what reaches past its width or height.
      gdi::ReadDibLines(*dib, bits, 0, static_cast<UINT>(dib->shape.height), bitmap->Pixels());
    }
    return gdi::RegisterBitmap(std::move(bitmap));
  });
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  const std::shared_ptr<Bitmap> object = gdi::FindObjectOf<Bitmap>(bitmap);
  if (object == nullptr) return 0;
  const Surface& pixels = object->Pixels();
  // Without a buffer the call only tells how many bytes a full copy needs.
  if (bits == nullptr) return static_cast<LONG>(pixels.Size());
  const gdi::PixelsHeld held(*object);
  // A negative size counts as 0, and a large one is cut to the bitmap: asking 100 bytes of a
  // 64-byte bitmap copies 64.
  std::size_t remaining = std::min(pixels.Size(), static_cast<std::size_t>(std::max(size, 0)));
  if (remaining != 0 && platform::FaultSeamHit(platform::FaultSeam::kGdiShortCopy)) --remaining;
  const auto copied = static_cast<LONG>(remaining);
  auto* out = static_cast<BYTE*>(bits);
  // Copies whole strides, padding included, until the bytes run out, so the last row may be
  // partial: with a stride of 8, 20 bytes are two rows and half of the third. The cap on remaining
  // also bounds y.
  for (LONG y = 0; remaining != 0; ++y) {
    const std::size_t count = std::min(remaining, pixels.Stride());
    std::memcpy(out, pixels.Row(y), count);
    out += count;
    remaining -= count;
  }
  return copied;
}
