#include "iris/IrisCodes.h"

#include <cstdlib>

#include "bits/EqualBits.h"

namespace nmatch {

namespace {

constexpr NInt kMaxRowBytes = 64;

// out bit i = row bit i + shiftBits, counting bits around the row from the
// most significant bit of the first byte.
void RotateRow(const NByte* row, NInt rowBytes, NInt shiftBits, NByte* out) {
  const NInt byteShift = shiftBits / 8;
  const NInt bitShift = shiftBits % 8;
  for (NInt i = 0; i < rowBytes; ++i) {
    const NByte high = row[(i + byteShift) % rowBytes];
    const NByte low = row[(i + byteShift + 1) % rowBytes];
    out[i] =
        bitShift == 0 ? high : static_cast<NByte>((high << bitShift) | (low >> (8 - bitShift)));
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
  const NInt columnSize = shape.rows * shape.columnBytes;
  NByte row[kMaxRowBytes];
  for (NInt r = 0; r < shape.rows; ++r) {
    RotateRow(code + r * shape.rowBytes, shape.rowBytes, shiftBits, row);
    for (NInt c = 0; c < kIrisColumnCount; ++c) {
      for (NInt k = 0; k < shape.columnBytes; ++k) {
        columns[c * columnSize + r * shape.columnBytes + k] = row[c * shape.columnBytes + k];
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
