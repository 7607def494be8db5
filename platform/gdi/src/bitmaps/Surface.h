// Pixel storage: rows of pixel values in one block, the bitmaps' own or a
// caller's DIB rows. This is what the renderer draws into and reads from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "bitmaps/PixelFormat.h"

namespace platform::gdi {

enum class RowOrder { kTopDown, kBottomUp };

// Bytes per row of a DIB (padded to 4 bytes) and of a device-dependent
// bitmap (padded to 2).
std::uint64_t DibStride(std::uint64_t width, unsigned bitsPerPixel);
std::uint64_t DeviceStride(std::uint64_t width, unsigned bitsPerPixel);

// The bytes of height rows, when they fit in one block of at most 2^31 - 1
// bytes.
std::optional<std::size_t> BlockSize(std::uint64_t stride, std::uint64_t height);

class Surface {
 public:
  struct Shape {
    LONG width;
    LONG height;
    std::size_t stride;
    RowOrder order;
  };

  // A zeroed block of its own; nothing, with ERROR_NOT_ENOUGH_MEMORY, when
  // the block cannot be had.
  static std::unique_ptr<Surface> Allocate(PixelFormat format, const Shape& shape);
  // Over the caller's rows, which must outlive the surface.
  Surface(PixelFormat format, const Shape& shape, BYTE* bits);
  // Over the box of the source's top-down rows, which must outlive the
  // view; nothing when the box is empty or leaves the source, or when the
  // source's rows are bottom-up or its pixels smaller than a byte.
  static std::unique_ptr<Surface> ViewOf(const Surface& source, LONG left, LONG top, LONG right,
                                         LONG bottom);

  LONG Width() const { return shape_.width; }
  LONG Height() const { return shape_.height; }
  std::size_t Stride() const { return shape_.stride; }
  RowOrder Order() const { return shape_.order; }
  const PixelFormat& Format() const { return format_; }
  PixelFormat& Format() { return format_; }
  // The block: the first stored row, which is the bottom one of bottom-up rows.
  BYTE* Bits() const { return bits_; }
  // The bytes from Bits() on: whole rows, except that a view's last stored
  // row ends with its own pixels, as the source's next row or end follows.
  std::size_t Size() const { return size_; }

  // Row y counted from the top.
  BYTE* Row(LONG y) const;
  // The step from a row to the one below it.
  std::ptrdiff_t RowStep() const;

  // count pixel values of row y from column x on.
  void ReadValues(LONG y, LONG x, LONG count, std::uint32_t* values) const;
  void WriteValues(LONG y, LONG x, LONG count, const std::uint32_t* values);
  // Sets count pixels of row y from column x on to one value; allocates
  // nothing, as rectangles, lines and text backgrounds fill through here.
  void FillValues(LONG y, LONG x, LONG count, std::uint32_t value);

 private:
  struct FreeBlock {
    void operator()(BYTE* block) const noexcept { std::free(block); }
  };

  // One pixel of a format under 8 bits, the rest of its byte kept.
  void WritePacked(BYTE* row, std::size_t column, std::uint32_t value) const;

  PixelFormat format_;
  Shape shape_;
  std::unique_ptr<BYTE, FreeBlock> storage_;
  BYTE* bits_;
  std::size_t size_;
};

}  // namespace platform::gdi
