#include "blit/Transfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::gdi {
namespace {

// Each set bit i of the code adds the combination of pattern (bit 2),
// source (bit 1) and destination (bit 0) that index i stands for.
std::uint32_t ApplyRop(BYTE code, std::uint32_t pattern, std::uint32_t source, std::uint32_t dest) {
  std::uint32_t result = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if ((code >> i & 1) == 0) continue;
    result |= ((i & 4) != 0 ? pattern : ~pattern) & ((i & 2) != 0 ? source : ~source) &
              ((i & 1) != 0 ? dest : ~dest);
  }
  return result;
}

// The rows of the placement as whole bytes of both surfaces, when the copy
// keeps every value and each row starts and ends on a byte boundary.
bool CopiesWholeBytes(const Surface& dest, const Surface* source, const Placement& placement,
                      const ValueMap& map, RasterOp op) {
  if (source == nullptr || op.code != kSourceCopy.code || !map.KeepsValues()) return false;
  const unsigned bits = dest.Format().BitsPerPixel();
  const auto onByte = [bits](LONG pixels) {
    return static_cast<unsigned long>(pixels) * bits % 8 == 0;
  };
  return onByte(placement.destX) && onByte(placement.sourceX) && onByte(placement.width);
}

void CopyBytes(Surface& dest, const Surface& source, const Placement& placement) {
  const std::size_t bits = dest.Format().BitsPerPixel();
  const std::size_t bytes = static_cast<std::size_t>(placement.width) * bits / 8;
  const std::size_t destOffset = static_cast<std::size_t>(placement.destX) * bits / 8;
  const std::size_t sourceOffset = static_cast<std::size_t>(placement.sourceX) * bits / 8;
  // Rows copied within one surface downwards are visited from the bottom, so
  // that no row is overwritten before it is read; memmove takes care of
  // overlap within a row.
  const bool upwards = &source == &dest && placement.destY > placement.sourceY;
  for (LONG i = 0; i < placement.height; ++i) {
    const LONG row = upwards ? placement.height - 1 - i : i;
    std::memmove(dest.Row(placement.destY + row) + destOffset,
                 source.Row(placement.sourceY + row) + sourceOffset, bytes);
  }
}

// The value path's row buffers, kept per thread: StretchBlt transfers row by
// row, and a buffer per call would allocate for every row. They only grow.
struct RowBuffers {
  std::vector<std::uint32_t> source;
  std::vector<std::uint32_t> values;
  std::vector<std::uint32_t> dest;
};

RowBuffers& BuffersFor(LONG width) {
  thread_local RowBuffers buffers;
  const auto size = static_cast<std::size_t>(width);
  if (buffers.values.size() < size) {
    buffers.source.resize(size);
    buffers.values.resize(size);
    buffers.dest.resize(size);
  }
  return buffers;
}

void TransferValues(Surface& dest, const Surface* source, const Placement& placement,
                    const ValueMap& map, RasterOp op) {
  const LONG width = placement.width;
  RowBuffers& buffers = BuffersFor(width);
  std::uint32_t* const sourceValues = buffers.source.data();
  std::uint32_t* const values = buffers.values.data();
  std::uint32_t* const destValues = op.code == kSourceCopy.code ? nullptr : buffers.dest.data();
  // Rows copied within one surface downwards are visited from the bottom, so
  // that no row is overwritten before it is read.
  const bool upwards = source == &dest && placement.destY > placement.sourceY;
  for (LONG i = 0; i < placement.height; ++i) {
    const LONG row = upwards ? placement.height - 1 - i : i;
    if (source != nullptr) {
      source->ReadValues(placement.sourceY + row, placement.sourceX, width, sourceValues);
      map.Apply(sourceValues, values, width);
    } else {
      // Operations without a source do not depend on it; zeroes keep them
      // independent of what an earlier call left in the buffer.
      std::fill_n(values, width, 0u);
    }
    const LONG destY = placement.destY + row;
    if (destValues != nullptr) {
      dest.ReadValues(destY, placement.destX, width, destValues);
      for (LONG x = 0; x < width; ++x) {
        values[x] = ApplyRop(op.code, op.pattern, values[x], destValues[x]);
      }
    }
    dest.WriteValues(destY, placement.destX, width, values);
  }
}

}  // namespace

ValueMap ValueMap::Between(const PixelFormat& from, const PixelFormat& to) {
  return ValueMap(from == to ? Kind::kSame : Kind::kColors, from, to);
}

ValueMap ValueMap::FromMonochrome(const PixelFormat& to, COLORREF text, COLORREF background) {
  ValueMap map(Kind::kFromMonochrome, to, to);
  map.zero_ = to.ValueOf(RgbOf(text));
  map.one_ = to.ValueOf(RgbOf(background));
  return map;
}

ValueMap ValueMap::ToMonochrome(const PixelFormat& from, COLORREF background) {
  ValueMap map(Kind::kToMonochrome, from, from);
  map.background_ = RgbOf(background);
  return map;
}

void ValueMap::Apply(const std::uint32_t* in, std::uint32_t* out, LONG count) const {
  switch (kind_) {
    case Kind::kSame:
      std::copy(in, in + count, out);
      return;
    case Kind::kFromMonochrome:
      for (LONG i = 0; i < count; ++i) out[i] = in[i] != 0 ? one_ : zero_;
      return;
    case Kind::kToMonochrome:
      for (LONG i = 0; i < count; ++i) out[i] = from_->ColorOf(in[i]) == background_ ? 1 : 0;
      return;
    case Kind::kColors:
      break;
  }
  // Neighbouring pixels often share a colour; the nearest-colour search of
  // an indexed target is done once per run.
  Rgb lastColor = 0;
  std::uint32_t lastValue = to_->ValueOf(lastColor);
  for (LONG i = 0; i < count; ++i) {
    const Rgb color = from_->ColorOf(in[i]);
    if (color != lastColor) {
      lastColor = color;
      lastValue = to_->ValueOf(color);
    }
    out[i] = lastValue;
  }
}

void Transfer(Surface& dest, const Surface* source, const Placement& placement, const ValueMap& map,
              RasterOp op) {
  if (placement.width <= 0 || placement.height <= 0) return;
  if (CopiesWholeBytes(dest, source, placement, map, op)) {
    CopyBytes(dest, *source, placement);
  } else {
    TransferValues(dest, source, placement, map, op);
  }
}

}  // namespace platform::gdi
