/*
 * Lays out rows of pixels in memory and moves pixel values in and out of them. Allocate makes a
 * surface that owns its block, while the constructor and ViewOf only point at rows owned
 * elsewhere. Reads, writes and fills find their row through Row, which hides the stored order, and
 * then work either on bits within a byte or on whole little-endian bytes. None of them checks
 * coordinates, so callers must clip first.
 */
#include "bitmaps/Surface.h"

#include <cstring>
#include <utility>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"

namespace platform::gdi {
namespace {

constexpr std::uint64_t kMaxBlockSize = 0x7FFFFFFF;

}  // namespace

// Three pixels at 24 bits are 72 bits, which round up to 12 bytes here and to 10 in DeviceStride.
std::uint64_t DibStride(std::uint64_t width, unsigned bitsPerPixel) {
  return (width * bitsPerPixel + 31) / 32 * 4;
}

std::uint64_t DeviceStride(std::uint64_t width, unsigned bitsPerPixel) {
  return (width * bitsPerPixel + 15) / 16 * 2;
}

std::optional<std::size_t> BlockSize(std::uint64_t stride, std::uint64_t height) {
  // Dividing the limit avoids a product that could overflow; a height of zero skips the division
  // and gives size 0.
  if (height != 0 && stride > kMaxBlockSize / height) return std::nullopt;
  return static_cast<std::size_t>(stride * height);
}

std::unique_ptr<Surface> Surface::Allocate(PixelFormat format, const Shape& shape) {
  // A block of at least one byte: calloc may answer 0 bytes with null.
  const std::size_t size = shape.stride * static_cast<std::size_t>(shape.height);
  void* block =
      FaultSeamHit(FaultSeam::kGdiPixelAllocation) ? nullptr : std::calloc(size != 0 ? size : 1, 1);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Owns the block while the surface is being built, so an exception from make_unique frees it.
  // The constructor takes a bare pointer, so ownership has to be handed over afterwards.
  std::unique_ptr<BYTE, FreeBlock> storage(static_cast<BYTE*>(block));
  auto surface = std::make_unique<Surface>(std::move(format), shape, storage.get());
  surface->storage_ = std::move(storage);
  return surface;
}

Surface::Surface(PixelFormat format, const Shape& shape, BYTE* bits)
    : format_(std::move(format)),
      shape_(shape),
      bits_(bits),
      size_(shape.stride * static_cast<std::size_t>(shape.height)) {}

std::unique_ptr<Surface> Surface::ViewOf(const Surface& source, LONG left, LONG top, LONG right,
                                         LONG bottom) {
  const unsigned bits = source.Format().BitsPerPixel();
  // Sub-byte pixels are refused because a view starts at a byte address, which could fall in the
  // middle of a packed byte.
  if (bits % 8 != 0 || source.Order() != RowOrder::kTopDown || right <= left || bottom <= top ||
      left < 0 || top < 0 || right > source.Width() || bottom > source.Height()) {
    return nullptr;
  }
  // The view keeps the source's stride, so stepping down a row skips the pixels outside the box.
  const Shape shape = {right - left, bottom - top, source.Stride(), RowOrder::kTopDown};
  BYTE* const first = source.Row(top) + static_cast<std::size_t>(left) * (bits / 8);
  auto view = std::make_unique<Surface>(source.Format(), shape, first);
  // Replaces the constructor's whole-row size, which could run past the source's end. With a
  // stride of 32, a view 2 wide and 3 high at 24 bits has 2 * 32 + 2 * 3 = 70 bytes.
  view->size_ = shape.stride * static_cast<std::size_t>(shape.height - 1) +
                static_cast<std::size_t>(shape.width) * (bits / 8);
  return view;
}

BYTE* Surface::Row(LONG y) const {
  // With 4 bottom-up rows, y = 0 is stored row 3, the last in memory.
  const auto stored = shape_.order == RowOrder::kBottomUp ? shape_.height - 1 - y : y;
  return bits_ + static_cast<std::size_t>(stored) * shape_.stride;
}

std::ptrdiff_t Surface::RowStep() const {
  // Made signed before negating, as the stride itself is unsigned.
  const auto stride = static_cast<std::ptrdiff_t>(shape_.stride);
  return shape_.order == RowOrder::kBottomUp ? -stride : stride;
}

void Surface::ReadValues(LONG y, LONG x, LONG count, std::uint32_t* values) const {
  const BYTE* row = Row(y);
  const unsigned bits = format_.BitsPerPixel();
  const unsigned bytes = bits / 8;
  for (LONG i = 0; i < count; ++i) {
    const auto column = static_cast<std::size_t>(x + i);
    if (bits < 8) {
      const std::size_t bit = column * bits;
      // The leftmost pixel sits in the highest bits: at 4 bits, column 2 is the high half of byte
      // 1 (shift 4) and column 3 the low half (shift 0).
      values[i] = row[bit / 8] >> (8 - bits - bit % 8) & format_.ValueMask();
      continue;
    }
    std::uint32_t value = 0;
    for (unsigned b = 0; b < bytes; ++b) value |= std::uint32_t{row[bytes * column + b]} << 8 * b;
    values[i] = value;
  }
}

void Surface::WritePacked(BYTE* row, std::size_t column, std::uint32_t value) const {
  const unsigned bits = format_.BitsPerPixel();
  const std::size_t bit = column * bits;
  const unsigned shift = 8 - bits - bit % 8;
  BYTE& target = row[bit / 8];
  // Clears only this pixel's bits before setting them: 0xA written to column 0 of a byte 0x37 at 4
  // bits gives 0xA7. The value must already be masked, or it would spill into neighbouring pixels.
  target = static_cast<BYTE>((target & ~(format_.ValueMask() << shift)) | value << shift);
}

void Surface::WriteValues(LONG y, LONG x, LONG count, const std::uint32_t* values) {
  BYTE* row = Row(y);
  const unsigned bits = format_.BitsPerPixel();
  const unsigned bytes = bits / 8;
  const std::uint32_t mask = format_.ValueMask();
  for (LONG i = 0; i < count; ++i) {
    const auto column = static_cast<std::size_t>(x + i);
    // Drops bits beyond the pixel's width, which WritePacked relies on.
    const std::uint32_t value = values[i] & mask;
    if (bits < 8) {
      WritePacked(row, column, value);
      continue;
    }
    for (unsigned b = 0; b < bytes; ++b)
      row[bytes * column + b] = static_cast<BYTE>(value >> 8 * b);
  }
}

namespace {

// The pixel's stored bytes repeated; the size is a constant so that each
// pixel is a single store.
template <std::size_t kBytes>
void RepeatPixel(BYTE* to, LONG count, const BYTE* pixel) {
  for (LONG i = 0; i < count; ++i) {
    std::memcpy(to + kBytes * static_cast<std::size_t>(i), pixel, kBytes);
  }
}

}  // namespace

void Surface::FillValues(LONG y, LONG x, LONG count, std::uint32_t value) {
  BYTE* row = Row(y);
  const unsigned bits = format_.BitsPerPixel();
  value &= format_.ValueMask();
  if (bits < 8) {
    for (LONG i = 0; i < count; ++i) WritePacked(row, static_cast<std::size_t>(x + i), value);
    return;
  }
  const unsigned bytes = bits / 8;
  // Lowest byte first, the order ReadValues assembles; narrower formats use only the leading
  // bytes.
  const BYTE pixel[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                         static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  constexpr void (*kRepeat[])(BYTE*, LONG, const BYTE*) = {RepeatPixel<1>, RepeatPixel<2>,
                                                           RepeatPixel<3>, RepeatPixel<4>};
  // The table is indexed by bytes per pixel less one, so whole-byte formats must be 8, 16, 24 or
  // 32 bits.
  kRepeat[bytes - 1](row + static_cast<std::size_t>(x) * bytes, count, pixel);
}

}  // namespace platform::gdi
