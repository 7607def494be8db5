#include "bitmaps/DibLines.h"

#include <algorithm>
#include <cstdint>

#include "blit/Transfer.h"

namespace platform::gdi {
namespace {

// The caller's lines as a surface of their own, and where they meet the
// bitmap: dest and source are the bitmap's and the band's coordinates.
struct Band {
  Surface::Shape shape;
  Placement placement;
};

Band BandOf(const DibDescription& dib, UINT start, UINT lines, const Surface& bitmap) {
  const std::int64_t rows = dib.shape.height;
  const std::int64_t first = std::min<std::int64_t>(start, rows);
  const std::int64_t count = std::min<std::int64_t>(lines, rows - first);
  // The band's top row, counted from the DIB's top.
  const std::int64_t top = dib.shape.order == RowOrder::kBottomUp ? rows - first - count : first;
  const std::int64_t bottom = std::min<std::int64_t>(top + count, bitmap.Height());
  const Surface::Shape shape = {dib.shape.width, static_cast<LONG>(count), dib.shape.stride,
                                dib.shape.order};
  const Placement placement = {0,
                               static_cast<LONG>(top),
                               0,
                               0,
                               std::min(dib.shape.width, bitmap.Width()),
                               static_cast<LONG>(std::max<std::int64_t>(bottom - top, 0))};
  return {shape, placement};
}

}  // namespace

LONG ReadDibLines(const DibDescription& dib, const void* bits, UINT start, UINT lines,
                  Surface& bitmap) {
  const Band band = BandOf(dib, start, lines, bitmap);
  // The caller's lines are only read.
  const Surface source(dib.format, band.shape, static_cast<BYTE*>(const_cast<void*>(bits)));
  Transfer(bitmap, &source, band.placement, ValueMap::Between(source.Format(), bitmap.Format()),
           kSourceCopy);
  return band.placement.height;
}

LONG WriteDibLines(const DibDescription& dib, void* bits, UINT start, UINT lines,
                   const Surface& bitmap) {
  const Band band = BandOf(dib, start, lines, bitmap);
  Surface dest(dib.format, band.shape, static_cast<BYTE*>(bits));
  const Placement& toBitmap = band.placement;
  const Placement toDib = {toBitmap.sourceX, toBitmap.sourceY, toBitmap.destX,
                           toBitmap.destY,   toBitmap.width,   toBitmap.height};
  Transfer(dest, &bitmap, toDib, ValueMap::Between(bitmap.Format(), dest.Format()), kSourceCopy);
  return toDib.height;
}

}  // namespace platform::gdi
