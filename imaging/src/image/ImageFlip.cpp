// Mirroring images in place.
#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NImageOperations.h"
#include "nbase/NObjectHelpers.h"
#include "image/RowReversal.h"

using nraster::RowOf;

namespace {

// Mirrors every plane: rows y and height - 1 - y change places when
// vertically, and every row is reversed when horizontally. Only the rows'
// data bytes are touched, never the padding up to the stride.
NResult Mirror(HNImage hImage, bool horizontally, bool vertically) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  const NImage& image = nraster::ImageOf(hImage);
  const nraster::PixelFormatFields fields = nraster::FieldsOf(image);
  const NUInt bits = fields.BitsPerPixel();
  const std::size_t rowBytes = fields.MinRowSize(image.width);
  const auto reverse = [&](NByte* row) {
    if (horizontally) nraster::ReverseRow(row, image.width, bits);
  };
  for (NUInt p = 0; p < fields.PlaneCount(); ++p) {
    NUInt top = 0;
    for (NUInt bottom = image.height - 1; vertically && top < bottom; ++top, --bottom) {
      nraster::SwapRows(RowOf(image, p, top), RowOf(image, p, bottom), rowBytes);
      reverse(RowOf(image, p, top));
      reverse(RowOf(image, p, bottom));
    }
    // Rows that stay where they are: all of them, or the middle one.
    for (NUInt y = top; y < (vertically ? top + image.height % 2 : image.height); ++y) {
      reverse(RowOf(image, p, y));
    }
  }
  return N_OK;
}

}  // namespace

NResult NImageFlipHorizontally(HNImage hImage) { return Mirror(hImage, true, false); }

NResult NImageFlipVertically(HNImage hImage) { return Mirror(hImage, false, true); }

NResult NImageFlipDiagonally(HNImage hImage) { return Mirror(hImage, true, true); }
