// The checks of a bitmap's description before its pixels are read.
#include <algorithm>

#include "nbase/NCheck.h"
#include "formats/PixelsPerMetre.h"
#include "formats/bmp/BmpHBitmap.h"
#include "formats/bmp/BmpHeader.h"
#include "image/SizeArithmetic.h"

namespace nraster::bmp {
namespace {

// The limit matters because BitsOf passes the data size to GetBitmapBits as a LONG.
constexpr NULong kMaxDataSize = 0x7FFFFFFF;

bool IsBitmapDepth(WORD bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

float ResolutionOf(LONG pixelsPerMetre) {
  return ResolutionFromPixelsPerMetre<float>(
      static_cast<NULong>(std::max<LONG>(pixelsPerMetre, 0)));
}

// The plain description, which both kinds of bitmap have.
NResult CheckBitmap(const BITMAP& bitmap, HBitmapLayout& layout) {
  const WORD bits = bitmap.bmBitsPixel;
  if (bitmap.bmType != 0 || bitmap.bmWidth < 0 || bitmap.bmHeight < 0 || bitmap.bmWidthBytes < 0 ||
      bitmap.bmPlanes != 1 || !IsBitmapDepth(bits)) {
    return nbase::Fail(N_E_FORMAT);
  }
  // GDI pads bitmap rows to 16 bits, so this is the least a row can take: 3 pixels of 24 bits are
  // 72 bits, (72 + 15) / 16 = 5 words, 10 bytes. A longer row is accepted, and bmWidthBytes, not
  // this value, goes into the layout.
  const NULong rowBytes = (NULong(bitmap.bmWidth) * bits + 15) / 16 * 2;
  const NULong dataSize = CheckedProduct(NULong(bitmap.bmHeight), NULong(bitmap.bmWidthBytes));
  // The bits of a bitmap are fetched in one call that counts them in 31 bits.
  if (NULong(bitmap.bmWidthBytes) < rowBytes || dataSize > kMaxDataSize) {
    return nbase::Fail(N_E_FORMAT);
  }
  // Clears the whole layout, so the resolutions stay 0 unless a section header sets them.
  layout = {};
  layout.width = static_cast<NUInt>(bitmap.bmWidth);
  layout.height = static_cast<NUInt>(bitmap.bmHeight);
  layout.colorCount = bits <= 8 ? 1u << bits : 0;
  // Defaults for pixels without stored masks: 5 bits a channel at 16 bits, 8 at 32.
  layout.redMask = bits == 16 ? 0x7C00 : bits == 32 ? 0xFF0000 : 0;
  layout.greenMask = bits == 16 ? 0x03E0 : bits == 32 ? 0x00FF00 : 0;
  layout.blueMask = bits == 16 ? 0x001F : bits == 32 ? 0x0000FF : 0;
  layout.pixels = {
      DecodeMethod::kRows, bits, NULong(bitmap.bmWidthBytes), dataSize, {}, false, false};
  return N_OK;
}

// What the header of a DIB section adds: orientation, compression, sizes,
// resolutions and colours.
NResult CheckSectionHeader(const DIBSECTION& section, HBitmapLayout& layout) {
  const BITMAPINFOHEADER& header = section.dsBmih;
  const BITMAP& bitmap = section.dsBm;
  PixelLayout& pixels = layout.pixels;
  if (header.biSize != sizeof(BITMAPINFOHEADER) || header.biWidth != bitmap.bmWidth ||
      header.biPlanes != 1 || header.biBitCount != bitmap.bmBitsPixel) {
    return nbase::Fail(N_E_FORMAT);
  }
  // Equal positive heights mean bottom-up rows. A biHeight of -480 beside a bmHeight of 480 sums
  // to 0 and leaves the rows top-down. The sum is taken in NLong because two large positive
  // heights would overflow a LONG.
  if (header.biHeight >= 1 && header.biHeight == bitmap.bmHeight) {
    pixels.bottomUp = true;
  } else if (NLong{header.biHeight} + bitmap.bmHeight != 0) {
    return nbase::Fail(N_E_FORMAT);
  }
  N_CHECK(BmpDecodeMethodOf(HeaderKind::kWindowsInfo, header.biCompression, header.biBitCount,
                            pixels.method));
  if (header.biCompression == BI_BITFIELDS) {
    layout.redMask = section.dsBitfields[0];
    layout.greenMask = section.dsBitfields[1];
    layout.blueMask = section.dsBitfields[2];
  }
  // The size of compressed data does not follow from its dimensions, so the header must give it,
  // and it replaces the one CheckBitmap computed. For plain rows a stored size is optional but has
  // to match that product.
  if (BmpIsCompressed(pixels.method)) {
    if (header.biSizeImage == 0) return nbase::Fail(N_E_FORMAT);
    pixels.dataSize = header.biSizeImage;
  } else if (header.biSizeImage != 0 && header.biSizeImage != pixels.dataSize) {
    return nbase::Fail(N_E_FORMAT);
  }
  layout.horzResolution = ResolutionOf(header.biXPelsPerMeter);
  layout.vertResolution = ResolutionOf(header.biYPelsPerMeter);
  // A copy, because the check turns 0 into the full palette below 16 bits. From 16 bits up 0 stays
  // 0, and so does colorCount.
  NUInt colorsUsed = header.biClrUsed;
  N_CHECK(BmpCheckColorCounts(header.biBitCount, colorsUsed, header.biClrImportant));
  if (colorsUsed != 0) layout.colorCount = colorsUsed;
  return N_OK;
}

}  // namespace

NResult BmpCheckHBitmapDescription(const DIBSECTION& description, bool dibSection,
                                   HBitmapLayout& layout) {
  // Has to come first: it clears the layout and sets the sizes that the section check compares or
  // replaces.
  N_CHECK(CheckBitmap(description.dsBm, layout));
  if (dibSection) N_CHECK(CheckSectionHeader(description, layout));
  return N_OK;
}

}  // namespace nraster::bmp
