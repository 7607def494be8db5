// The two iris codes of a record and the form the matcher compares them in.
//
// A code is a block of rows of bytes: rows run outward from the pupil, the
// bits of a row run around the iris, first byte first and most significant
// bit first. Both codes have 16 angular columns. The matcher holds its
// codes by columns: column c is the column's bytes of every row, row after
// row, so that rows shifted radially against each other are two contiguous
// runs.
#pragma once

#include <cstddef>

#include "NDefs.h"

namespace nmatch {

struct IrisCodeShape {
  NInt rows;
  NInt rowBytes;
  // The bytes of one row within one angular column.
  NInt columnBytes;
  // What a row without a partner adds to a column's equal-bit count when
  // rows are compared shifted.
  NInt unpairedRowBits;
};

// Feature 0 of an iris record: 32 rows of 64 bytes.
inline constexpr IrisCodeShape kFullCode = {32, 64, 4, 8};
// Feature 1: 16 rows of 16 bytes.
inline constexpr IrisCodeShape kSmallCode = {16, 16, 1, 4};

inline constexpr NInt kIrisColumnCount = 16;

constexpr std::size_t CodeSize(const IrisCodeShape& shape) {
  return static_cast<std::size_t>(shape.rows) * static_cast<std::size_t>(shape.rowBytes);
}

inline constexpr std::size_t kFullCodeSize = CodeSize(kFullCode);
inline constexpr std::size_t kSmallCodeSize = CodeSize(kSmallCode);

// Copies of the full and the small code held by columns; copy i of a code
// of size s starts at i x s.
struct IrisCodeCopies {
  const NByte* full;
  const NByte* small;
};

// Writes code by columns, every row rotated circularly by shiftBits bits
// towards its first byte (0 <= shiftBits < 8 x rowBytes).
void StoreByColumns(const NByte* code, const IrisCodeShape& shape, NInt shiftBits, NByte* columns);

// The probe's codes as IdentifyStart prepares them for a rotation half
// range H: 2 x (2H + 1) + 1 copies of the full code rotated 2 bits apart
// and 2H + 1 copies of the small code rotated 1 bit apart, the middle copy
// of each unrotated and copies below it rotated towards the rows' first
// bytes. Copy 2r + 1 of the full code is as far rotated as copy r of the
// small code.
constexpr NInt FullCopyCount(NInt halfRange) { return 4 * halfRange + 3; }
constexpr NInt SmallCopyCount(NInt halfRange) { return 2 * halfRange + 1; }
constexpr std::size_t RotatedCopiesSize(NInt halfRange) {
  return static_cast<std::size_t>(FullCopyCount(halfRange)) * kFullCodeSize +
         static_cast<std::size_t>(SmallCopyCount(halfRange)) * kSmallCodeSize;
}
// Writes the copies into block, which holds RotatedCopiesSize bytes.
IrisCodeCopies MakeRotatedCopies(const NByte* fullCode, const NByte* smallCode, NInt halfRange,
                                 NByte* block);

// The equal bits of one column of two codes held by columns, comparing
// probe row k with gallery row k + offset.
NInt ColumnEqualBits(const NByte* probe, const NByte* gallery, const IrisCodeShape& shape,
                     NInt column, NInt offset);

}  // namespace nmatch
