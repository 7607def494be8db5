#include "blit/Stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::gdi {
namespace {

// The source index of each destination index of [first, last) within a
// destination of `destSize` mapped onto a source of `sourceSize` starting at
// sourceStart; -1 where it falls outside [0, limit).
void MapAxis(LONG first, LONG last, LONG destStart, LONG destSize, LONG sourceStart,
             LONG sourceSize, LONG limit, std::vector<LONG>& indices) {
  indices.resize(static_cast<std::size_t>(last - first));
  for (LONG d = first; d < last; ++d) {
    const std::int64_t at = sourceStart + std::int64_t{d - destStart} * sourceSize / destSize;
    indices[static_cast<std::size_t>(d - first)] =
        at >= 0 && at < limit ? static_cast<LONG>(at) : -1;
  }
}

bool AllInside(const std::vector<LONG>& indices) {
  return std::find(indices.begin(), indices.end(), -1) == indices.end();
}

// One row's pixels of kBytes each, gathered by column; the size is a
// constant so that each copy is a single load and store.
template <std::size_t kBytes>
void GatherRow(const BYTE* from, BYTE* to, const std::vector<LONG>& columns) {
  // Held in locals: the bytes written could alias the vector's own fields,
  // which would make the compiler read them again for every pixel.
  const LONG* column = columns.data();
  const std::size_t count = columns.size();
  for (std::size_t x = 0; x < count; ++x) {
    std::memcpy(to + kBytes * x, from + kBytes * static_cast<std::size_t>(column[x]), kBytes);
  }
}

// Same format, whole bytes per pixel, plain copy: pixels are gathered as
// bytes, and a row that repeats the one above is copied whole.
void GatherBytes(Surface& dest, const Surface& source, const Box& piece,
                 const std::vector<LONG>& columns, const std::vector<LONG>& rows) {
  const std::size_t bytes = dest.Format().BitsPerPixel() / 8;
  constexpr void (*kGather[])(const BYTE*, BYTE*, const std::vector<LONG>&) = {
      GatherRow<1>, GatherRow<2>, GatherRow<3>, GatherRow<4>};
  const auto gather = kGather[bytes - 1];
  const std::size_t rowBytes = columns.size() * bytes;
  const BYTE* previousSource = nullptr;
  BYTE* previousDest = nullptr;
  for (LONG y = piece.top; y < piece.bottom; ++y) {
    const LONG sourceRow = rows[static_cast<std::size_t>(y - piece.top)];
    if (sourceRow < 0) continue;
    const BYTE* from = source.Row(sourceRow);
    BYTE* to = dest.Row(y) + static_cast<std::size_t>(piece.left) * bytes;
    if (from == previousSource) {
      std::memcpy(to, previousDest, rowBytes);
    } else {
      gather(from, to, columns);
    }
    previousSource = from;
    previousDest = to;
  }
}

// Any formats, operation or key: each row's source pixels are gathered into
// a row of the source's format and moved by Transfer, in runs that leave out
// the keyed and the outside pixels.
void GatherValues(Surface& dest, const Surface& source, const Box& piece,
                  const std::vector<LONG>& columns, const std::vector<LONG>& rows,
                  const ValueMap& map, const StretchRequest& request) {
  const auto width = static_cast<LONG>(columns.size());
  const LONG firstColumn = *std::min_element(columns.begin(), columns.end());
  const LONG lastColumn = *std::max_element(columns.begin(), columns.end());
  const LONG span = lastColumn - std::max(firstColumn, LONG{0}) + 1;
  std::vector<std::uint32_t> sourceValues(static_cast<std::size_t>(std::max(span, LONG{1})));
  std::vector<std::uint32_t> gathered(static_cast<std::size_t>(width));
  std::vector<BYTE> keep(static_cast<std::size_t>(width));
  const std::size_t stride =
      DibStride(static_cast<std::uint64_t>(width), source.Format().BitsPerPixel());
  std::vector<BYTE> rowBytes(stride);
  Surface row(source.Format(), {width, 1, stride, RowOrder::kTopDown}, rowBytes.data());
  const LONG base = std::max(firstColumn, LONG{0});
  for (LONG y = piece.top; y < piece.bottom; ++y) {
    const LONG sourceRow = rows[static_cast<std::size_t>(y - piece.top)];
    if (sourceRow < 0 || lastColumn < 0) continue;
    source.ReadValues(sourceRow, base, span, sourceValues.data());
    for (LONG x = 0; x < width; ++x) {
      const LONG column = columns[static_cast<std::size_t>(x)];
      const std::uint32_t value =
          column >= 0 ? sourceValues[static_cast<std::size_t>(column - base)] : 0;
      gathered[static_cast<std::size_t>(x)] = value;
      keep[static_cast<std::size_t>(x)] =
          column >= 0 && (!request.key || source.Format().ColorOf(value) != *request.key);
    }
    row.WriteValues(0, 0, width, gathered.data());
    for (LONG x = 0; x < width;) {
      if (!keep[static_cast<std::size_t>(x)]) {
        ++x;
        continue;
      }
      LONG end = x;
      while (end < width && keep[static_cast<std::size_t>(end)]) ++end;
      Transfer(dest, &row, {piece.left + x, y, x, 0, end - x, 1}, map, request.op);
      x = end;
    }
  }
}

}  // namespace

void Stretch(const DrawTarget& target, const Surface& source, const ValueMap& map,
             const StretchRequest& request) {
  Surface& dest = target.Pixels();
  const Box& to = request.dest;
  const Box& from = request.source;
  const bool plainCopy = request.op.code == kSourceCopy.code && !request.key &&
                         dest.Format() == source.Format() && dest.Format().BitsPerPixel() >= 8 &&
                         &dest != &source;
  std::vector<LONG> columns;
  std::vector<LONG> rows;
  target.clip.ForEachPiece(to, [&](const Box& piece) {
    MapAxis(piece.left, piece.right, to.left, to.right - to.left, from.left, from.right - from.left,
            source.Width(), columns);
    MapAxis(piece.top, piece.bottom, to.top, to.bottom - to.top, from.top, from.bottom - from.top,
            source.Height(), rows);
    if (plainCopy && AllInside(columns)) {
      GatherBytes(dest, source, piece, columns, rows);
    } else {
      GatherValues(dest, source, piece, columns, rows, map, request);
    }
  });
}

}  // namespace platform::gdi
