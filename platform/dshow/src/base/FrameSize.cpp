/*
 * Works out a frame's size from the video format block: it sorts out what it cannot measure, then
 * multiplies the padded row by the number of rows.
 */
#include "src/base/FrameSize.h"

#include <cstdlib>
#include <limits>

namespace platform::dshow {

std::int64_t UncompressedFrameBytes(const AM_MEDIA_TYPE& type) {
  const VIDEOINFOHEADER* info = VideoInfoOf(type);
  if (info == nullptr) return 0;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const bool raw = header.biCompression == BI_RGB || header.biCompression == MakeFourCC('Y', 'U', 'Y', '2');
  if (!raw) return 0;
  const std::int64_t width = header.biWidth;
  const std::int64_t height = std::llabs(header.biHeight);
  if (width <= 0 || height == 0) return std::numeric_limits<std::int64_t>::max();
  // 3 pixels at 24 bits are 72 bits, padded to 12 bytes; a biHeight of -2 counts as 2 rows, which
  // makes 24 bytes.
  const std::int64_t bytes = BitmapStride(width, header.biBitCount) * height;
  return bytes > std::numeric_limits<LONG>::max() ? std::numeric_limits<std::int64_t>::max() : bytes;
}

}  // namespace platform::dshow
