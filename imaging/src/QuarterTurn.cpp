#include "QuarterTurn.h"

#include <algorithm>
#include <cstring>

#include "PackedBits.h"

namespace nraster {
namespace {

// Destination rows written side by side: each source row is then read along
// a stretch of kStripRows pixels instead of one pixel at a time.
constexpr NUInt kStripRows = 32;

// Writes pixels of Size bytes (0: the size given at run time).
template <std::size_t Size>
class WholePixelStrip {
 public:
  explicit WholePixelStrip(std::size_t runtimeSize) : size_(Size != 0 ? Size : runtimeSize) {}
  void Begin(NByte* const* rows, NUInt) { rows_ = rows; }
  void Put(NUInt row, NUInt column, const NByte* sourceRow, NUInt sourceX) {
    std::memcpy(rows_[row] + std::size_t{column} * size_, sourceRow + std::size_t{sourceX} * size_,
                size_);
  }

 private:
  std::size_t size_;
  NByte* const* rows_ = nullptr;
};

// Writes pixels narrower than a byte into rows cleared first, so that the
// bits after the last pixel of a row are 0.
class PackedPixelStrip {
 public:
  PackedPixelStrip(NUInt bits, std::size_t rowBytes) : bits_(bits), rowBytes_(rowBytes) {}
  void Begin(NByte* const* rows, NUInt count) {
    rows_ = rows;
    for (NUInt i = 0; i < count; ++i) std::memset(rows[i], 0, rowBytes_);
  }
  void Put(NUInt row, NUInt column, const NByte* sourceRow, NUInt sourceX) {
    const std::size_t bitOffset = std::size_t{column} * bits_;
    const NUInt value = ReadPackedBits(sourceRow, sourceX, bits_);
    rows_[row][bitOffset / 8] |= static_cast<NByte>(value << (8 - bits_ - bitOffset % 8));
  }

 private:
  NUInt bits_;
  std::size_t rowBytes_;
  NByte* const* rows_ = nullptr;
};

// Destination pixel (column c, row r) comes from source row
// (mirrorHorizontally ? c : source height - 1 - c), column
// (mirrorVertically ? source width - 1 - r : r).
template <typename Strip>
void Turn(const PlaneView& source, const PlaneView& destination, bool mirrorHorizontally,
          bool mirrorVertically, Strip strip) {
  NByte* rows[kStripRows];
  for (NUInt firstRow = 0; firstRow < destination.height; firstRow += kStripRows) {
    const NUInt count = std::min(kStripRows, destination.height - firstRow);
    for (NUInt i = 0; i < count; ++i) {
      rows[i] = destination.pixels + std::size_t{firstRow + i} * destination.stride;
    }
    strip.Begin(rows, count);
    for (NUInt column = 0; column < destination.width; ++column) {
      const NUInt sourceY = mirrorHorizontally ? column : source.height - 1 - column;
      const NByte* sourceRow = source.pixels + std::size_t{sourceY} * source.stride;
      for (NUInt i = 0; i < count; ++i) {
        const NUInt row = firstRow + i;
        strip.Put(i, column, sourceRow, mirrorVertically ? source.width - 1 - row : row);
      }
    }
  }
}

}  // namespace

void TurnQuarterClockwise(const PlaneView& source, const PlaneView& destination, NUInt bitsPerPixel,
                          bool mirrorHorizontally, bool mirrorVertically) {
  const auto turn = [&](auto strip) {
    Turn(source, destination, mirrorHorizontally, mirrorVertically, strip);
  };
  const std::size_t size = bitsPerPixel / 8;
  if (bitsPerPixel < 8) {
    const std::size_t rowBytes = (std::size_t{destination.width} * bitsPerPixel + 7) / 8;
    return turn(PackedPixelStrip(bitsPerPixel, rowBytes));
  }
  switch (size) {
    case 1: return turn(WholePixelStrip<1>(size));
    case 2: return turn(WholePixelStrip<2>(size));
    case 3: return turn(WholePixelStrip<3>(size));
    case 4: return turn(WholePixelStrip<4>(size));
    case 8: return turn(WholePixelStrip<8>(size));
    default: return turn(WholePixelStrip<0>(size));
  }
}

}  // namespace nraster
