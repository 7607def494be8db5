#include "image/RowReversal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace nraster {
namespace {

// The widest pixel: 15 channels of 64 bits.
constexpr std::size_t kMaxPixelBytes = 15 * 8;

// Reverses bytes eight at a time from both ends.
void ReverseBytes(NByte* first, NByte* last) {
  while (last - first >= 16) {
    last -= 8;
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, first, 8);
    std::memcpy(&tail, last, 8);
    head = __builtin_bswap64(head);
    tail = __builtin_bswap64(tail);
    std::memcpy(first, &tail, 8);
    std::memcpy(last, &head, 8);
    first += 8;
  }
  std::reverse(first, last);
}

// Swaps pixels of Size bytes from both ends; Size 0 takes the size at run
// time and passes each pixel through a one-pixel buffer.
template <std::size_t Size>
void ReverseWholePixels(NByte* row, std::size_t count, std::size_t runtimeSize = Size) {
  const std::size_t size = Size != 0 ? Size : runtimeSize;
  NByte pixel[Size != 0 ? Size : kMaxPixelBytes];
  NByte* left = row;
  NByte* right = row + (count - 1) * size;
  for (; left < right; left += size, right -= size) {
    std::memcpy(pixel, left, size);
    std::memcpy(left, right, size);
    std::memcpy(right, pixel, size);
  }
}

// Each byte with its pixels of the given width in reverse order.
constexpr std::array<NByte, 256> MakePixelOrderReversal(NUInt bits) {
  std::array<NByte, 256> table{};
  const NUInt mask = (1u << bits) - 1;
  for (NUInt byte = 0; byte < 256; ++byte) {
    NUInt reversed = 0;
    for (NUInt shift = 0; shift < 8; shift += bits) {
      reversed = (reversed << bits) | ((byte >> shift) & mask);
    }
    table[byte] = static_cast<NByte>(reversed);
  }
  return table;
}

constexpr std::array<std::array<NByte, 256>, 3> kPixelOrderReversal = {
    MakePixelOrderReversal(1), MakePixelOrderReversal(2), MakePixelOrderReversal(4)};

// Reversing the row's bytes and the pixels inside each byte reverses the
// pixels, but moves the unused bits after the last pixel to the front; the
// row is then shifted back by those bits and they are restored.
void ReversePackedRow(NByte* row, NUInt width, NUInt bits) {
  const std::size_t usedBits = std::size_t{width} * bits;
  const std::size_t size = (usedBits + 7) / 8;
  const NUInt unusedBits = static_cast<NUInt>(size * 8 - usedBits);
  const NByte unused = row[size - 1] & ((1u << unusedBits) - 1);
  const auto& reversal = kPixelOrderReversal[std::countr_zero(bits)];
  ReverseBytes(row, row + size);
  for (std::size_t i = 0; i < size; ++i) row[i] = reversal[row[i]];
  if (unusedBits == 0) return;
  for (std::size_t i = 0; i + 1 < size; ++i) {
    row[i] = static_cast<NByte>(row[i] << unusedBits | row[i + 1] >> (8 - unusedBits));
  }
  row[size - 1] = static_cast<NByte>(row[size - 1] << unusedBits | unused);
}

}  // namespace

void ReverseRow(NByte* row, NUInt width, NUInt bitsPerPixel) {
  if (bitsPerPixel < 8) return ReversePackedRow(row, width, bitsPerPixel);
  const std::size_t size = bitsPerPixel / 8;
  switch (size) {
    case 1: return ReverseBytes(row, row + width);
    case 2: return ReverseWholePixels<2>(row, width);
    case 3: return ReverseWholePixels<3>(row, width);
    case 4: return ReverseWholePixels<4>(row, width);
    case 6: return ReverseWholePixels<6>(row, width);
    case 8: return ReverseWholePixels<8>(row, width);
    default: return ReverseWholePixels<0>(row, width, size);
  }
}

void SwapRows(NByte* rowA, NByte* rowB, std::size_t size) {
  // Blocks of 16 bytes, which the compiler moves in single vector loads and
  // stores.
  constexpr std::size_t kBlock = 16;
  std::size_t i = 0;
  for (; i + kBlock <= size; i += kBlock) {
    NByte a[kBlock];
    NByte b[kBlock];
    std::memcpy(a, rowA + i, kBlock);
    std::memcpy(b, rowB + i, kBlock);
    std::memcpy(rowA + i, b, kBlock);
    std::memcpy(rowB + i, a, kBlock);
  }
  std::swap_ranges(rowA + i, rowA + size, rowB + i);
}

}  // namespace nraster
