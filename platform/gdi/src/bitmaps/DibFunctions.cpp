// Rows of a bitmap in DIB form, in and out.
#include "objects/Bitmap.h"
#include "contexts/DeviceContext.h"
#include "bitmaps/DibLines.h"
#include "exports/Guarded.h"
#include "objects/PixelsHeld.h"

namespace gdi = platform::gdi;
using platform::gdi::Bitmap;
using platform::gdi::DibDescription;
using platform::gdi::DibHeader;
using platform::gdi::Guarded;
using platform::gdi::PixelFormat;
using platform::gdi::Rgb;

namespace {

// The context is not drawn on; it only has to be a context when given.
bool IsContextOrNull(HDC dc) { return dc == nullptr || gdi::FindContext(dc) != nullptr; }

int Refuse() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

// The colour table a DIB of the asked depth gets from the bitmap: its own
// when the depths agree, else the fixed palette of that depth, as long as
// the DIB's table.
std::vector<Rgb> ColorsFor(const DibDescription& dib, const PixelFormat& bitmap) {
  const unsigned bits = dib.format.BitsPerPixel();
  std::vector<Rgb> colors = bitmap.IsIndexed() && bitmap.BitsPerPixel() == bits
                                ? bitmap.Colors()
                                : gdi::DefaultColors(bits);
  colors.resize(std::min<std::size_t>(colors.size(), dib.colorCount));
  return colors;
}

}  // namespace

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
              UINT usage) {
  return Guarded(0, [&] {
    const std::shared_ptr<Bitmap> object = gdi::FindObjectOf<Bitmap>(bitmap);
    const std::optional<DibHeader> header = gdi::ReadDibHeader(info);
    if (!IsContextOrNull(dc) || object == nullptr || !header) return 0;
    const gdi::PixelsHeld held(*object);
    const gdi::Surface& pixels = object->Pixels();
    if (header->bitCount == 0) {
      if (bits != nullptr) return Refuse();
      gdi::WriteDibHeader(info, object->DescribeAsDib(header->size));
      return static_cast<int>(pixels.Height());
    }
    std::optional<DibDescription> dib = gdi::ReadDibInfo(info, usage, false);
    if (!dib) return 0;
    if (dib->format.IsIndexed()) {
      dib->format =
          PixelFormat::Indexed(dib->format.BitsPerPixel(), ColorsFor(*dib, pixels.Format()));
      gdi::WriteDibColors(info, *dib, dib->format.Colors());
    }
    DibHeader filled = dib->header;
    filled.sizeImage =
        static_cast<DWORD>(dib->shape.stride * static_cast<std::size_t>(dib->shape.height));
    gdi::WriteDibHeader(info, filled);
    if (bits == nullptr) return static_cast<int>(dib->shape.height);
    return static_cast<int>(gdi::WriteDibLines(*dib, bits, start, lines, pixels));
  });
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
  return Guarded(0, [&] {
    const std::shared_ptr<Bitmap> object = gdi::FindObjectOf<Bitmap>(bitmap);
    if (!IsContextOrNull(dc) || object == nullptr) return 0;
    const std::optional<DibDescription> dib = gdi::ReadDibInfo(info, usage, true);
    if (!dib) return 0;
    if (bits == nullptr) return Refuse();
    const gdi::PixelsHeld held(*object);
    return static_cast<int>(gdi::ReadDibLines(*dib, bits, start, lines, object->Pixels()));
  });
}
