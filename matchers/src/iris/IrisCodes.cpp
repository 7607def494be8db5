#include "iris/IrisCodes.h"

#include <cstdlib>
#include <cstring>

#include "bits/EqualBits.h"

namespace nmatch {

namespace {

constexpr NInt kMaxRowBytes = 64;

// out bit i = row bit i + shiftBits, counting bits around the row from the
// most significant bit of the first byte. The row is read from a copy
// followed by its start again, so that no index wraps.
void RotateRow(const NByte* row, NInt rowBytes, NInt shiftBits, NByte* out) {
  NByte twice[2 * kMaxRowBytes];
  std::memcpy(twice, row, static_cast<std::size_t>(rowBytes));
  std::memcpy(twice + rowBytes, row, static_cast<std::size_t>(rowBytes));
  const NByte* from = twice + shiftBits / 8;
  const NInt bitShift = shiftBits % 8;
  if (bitShift == 0) {
    std::memcpy(out, from, static_cast<std::size_t>(rowBytes));
    return;
  }
  // from[rowBytes] is at most the last byte of twice: shiftBits / 8 is
  // below rowBytes.
  for (NInt i = 0; i < rowBytes; ++i) {
    out[i] = static_cast<NByte>((from[i] << bitShift) | (from[i + 1] >> (8 - bitShift)));
  }
}

// Copies i = 0 to 2 x halfSize, copy i rotated (halfSize - i) steps towards
// the rows' first bytes.
void StoreRotatedSet(const NByte* code, const IrisCodeShape& shape, NInt halfSize, NInt stepBits,
                     NByte* copies) {
  const NInt rowBits = 8 * shape.rowBytes;
  for (NInt i = 0; i <= 2 * halfSize; ++i) {
    const NInt shiftBits = (((halfSize - i) * stepBits) % rowBits + rowBits) % rowBits;
    StoreByColumns(code, shape, shiftBits, copies + static_cast<std::size_t>(i) * CodeSize(shape));
  }
}

}  // namespace

void StoreByColumns(const NByte* code, const IrisCodeShape& shape, NInt shiftBits, NByte* columns) {
  const auto columnBytes = static_cast<std::size_t>(shape.columnBytes);
  const std::size_t columnSize = static_cast<std::size_t>(shape.rows) * columnBytes;
  NByte rotated[kMaxRowBytes];
  for (NInt r = 0; r < shape.rows; ++r) {
    const NByte* row = code + r * shape.rowBytes;
    if (shiftBits != 0) {
      RotateRow(row, shape.rowBytes, shiftBits, rotated);
      row = rotated;
    }
    NByte* rowInColumns = columns + static_cast<std::size_t>(r) * columnBytes;
    for (NInt c = 0; c < kIrisColumnCount; ++c) {
      for (std::size_t k = 0; k < columnBytes; ++k) {
        rowInColumns[c * columnSize + k] = row[c * columnBytes + k];
      }
    }
  }
}

IrisCodeCopies MakeRotatedCopies(const NByte* fullCode, const NByte* smallCode, NInt halfRange,
                                 NByte* block) {
  NByte* smallCopies = block + static_cast<std::size_t>(FullCopyCount(halfRange)) * kFullCodeSize;
  StoreRotatedSet(fullCode, kFullCode, 2 * halfRange + 1, 2, block);
  StoreRotatedSet(smallCode, kSmallCode, halfRange, 1, smallCopies);
  return {block, smallCopies};
}

NInt ColumnEqualBits(const NByte* probe, const NByte* gallery, const IrisCodeShape& shape,
                     NInt column, NInt offset) {
  const NInt unpaired = std::abs(offset);
  const NInt start = column * shape.rows * shape.columnBytes;
  const NByte* probeRows = probe + start + (offset < 0 ? unpaired * shape.columnBytes : 0);
  const NByte* galleryRows = gallery + start + (offset > 0 ? unpaired * shape.columnBytes : 0);
  const auto pairedBytes = static_cast<std::size_t>((shape.rows - unpaired) * shape.columnBytes);
  return static_cast<NInt>(CountEqualBits(probeRows, galleryRows, pairedBytes)) +
         unpaired * shape.unpairedRowBits;
}

}  // namespace nmatch
