// Bitmap resources as resgen writes them, packed 24-bit DIBs, read field by
// field with their pixels addressed from the top.
#pragma once

#include <cstdint>
#include <span>

#include "bytes/ByteCursor.h"

namespace logonuitest {

using Rgb = std::uint32_t;  // 0xRRGGBB

class Dib {
 public:
  explicit Dib(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    nbase::ByteReader reader(bytes);
    std::uint32_t headerSize = 0, width = 0, height = 0, compression = 0, imageSize = 0;
    std::uint16_t planes = 0, bits = 0;
    valid_ = reader.ReadU32(headerSize) && reader.ReadU32(width) && reader.ReadU32(height) &&
             reader.ReadU16(planes) && reader.ReadU16(bits) && reader.ReadU32(compression) &&
             reader.ReadU32(imageSize) && headerSize == 40 && planes == 1 && bits == 24 &&
             compression == 0;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    stride_ = (width * 3 + 3) & ~3u;
    valid_ = valid_ && imageSize == stride_ * height && bytes.size() == 40 + imageSize;
  }

  bool Valid() const { return valid_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  Rgb At(int x, int y) const {
    // Rows are stored bottom row first.
    const std::size_t offset = 40 + static_cast<std::size_t>(height_ - 1 - y) * stride_ + 3 * x;
    return Rgb{bytes_[offset + 2]} << 16 | Rgb{bytes_[offset + 1]} << 8 | bytes_[offset];
  }

 private:
  std::span<const std::uint8_t> bytes_;
  bool valid_ = false;
  int width_ = 0;
  int height_ = 0;
  std::uint32_t stride_ = 0;
};

}  // namespace logonuitest
