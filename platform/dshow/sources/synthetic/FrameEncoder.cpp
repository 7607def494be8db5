/*
 * Turns a BGR canvas into the bytes of one capture format and can then damage them on request.
 * Encode picks the layout from the format given at construction: raw formats share one row loop,
 * while motion JPEG goes through libjpeg into jpeg_ and from there to the caller's buffer. Corrupt
 * works in place on what Encode wrote, so it needs the length Encode returned and an encoder of
 * the same format.
 */
#include "sources/synthetic/FrameEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "src/base/FrameSize.h"

namespace platform::dshow::sources::synthetic {

namespace {

// BT.601 video range, in integers.
BYTE Luma(int b, int g, int r) { return static_cast<BYTE>(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8)); }
// The weights sum to zero, so a grey gives exactly 128. Pure blue gives 128 + (28688 >> 8) = 240;
// yellow gives 16, as the shift rounds a negative sum down.
BYTE Cb(int b, int g, int r) { return static_cast<BYTE>(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8)); }
BYTE Cr(int b, int g, int r) { return static_cast<BYTE>(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8)); }

// Two pixels share one Cb and one Cr, taken from their rounded average, and each keeps its own
// luma. With an odd width the last pixel is not written.
void WriteYuy2Row(const BYTE* bgr, BYTE* out, std::int64_t width) {
  for (std::int64_t pair = 0; pair < width / 2; ++pair, bgr += 6, out += 4) {
    const int b = (bgr[0] + bgr[3] + 1) / 2;
    const int g = (bgr[1] + bgr[4] + 1) / 2;
    const int r = (bgr[2] + bgr[5] + 1) / 2;
    out[0] = Luma(bgr[0], bgr[1], bgr[2]);
    out[1] = Cb(b, g, r);
    out[2] = Luma(bgr[3], bgr[4], bgr[5]);
    out[3] = Cr(b, g, r);
  }
}

void WriteBgrxRow(const BYTE* bgr, BYTE* out, std::int64_t width) {
  for (std::int64_t pixel = 0; pixel < width; ++pixel, bgr += 3, out += 4) {
    out[0] = bgr[0];
    out[1] = bgr[1];
    out[2] = bgr[2];
    out[3] = 0;
  }
}

// Encodes the canvas as baseline JPEG, quality 90, into `jpeg`; libjpeg's
// memory destination grows its own buffer, copied out once.
bool CompressJpeg(const Canvas& canvas, std::vector<BYTE>& jpeg) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = static_cast<JDIMENSION>(canvas.width);
  encoder.image_height = static_cast<JDIMENSION>(canvas.height);
  encoder.input_components = 3;
  encoder.in_color_space = JCS_EXT_BGR;
  // The defaults depend on the input colour space and also set a quality, so the colour space has
  // to come before this call and the quality after it.
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 90, TRUE);
  jpeg_start_compress(&encoder, TRUE);
  while (encoder.next_scanline < encoder.image_height) {
    JSAMPROW row = const_cast<BYTE*>(canvas.Row(encoder.next_scanline));
    jpeg_write_scanlines(&encoder, &row, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  // The buffer and its size are final only once compression has finished. Destroying the encoder
  // does not release the buffer; that is left to the caller of jpeg_mem_dest.
  jpeg.assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

}  // namespace

std::int64_t FrameEncoder::Encode(const Canvas& canvas, std::span<BYTE> out) {
  const std::int64_t width = canvas.width;
  const std::int64_t height = canvas.height;
  const auto rows = [&](WORD bits, bool topFirst, auto writeRow) -> std::int64_t {
    const std::int64_t stride = BitmapStride(width, bits);
    // Tested before the first row, so a buffer that is too small stays untouched.
    if (stride * height > std::ssize(out)) return -1;
    for (std::int64_t row = 0; row < height; ++row) {
      // A bottom-up bitmap stores the last row first: of 480 rows, canvas row 0 lands at 479.
      const std::int64_t target = topFirst ? row : height - 1 - row;
      writeRow(canvas.Row(row), out.data() + target * stride, width);
    }
    return stride * height;
  };
  const auto copyRow = [](const BYTE* bgr, BYTE* row, std::int64_t pixels) {
    std::memcpy(row, bgr, static_cast<std::size_t>(pixels * 3));
  };
  switch (format_.subtype) {
    case Subtype::kRgb24: return rows(24, false, copyRow);
    case Subtype::kRgb24TopDown: return rows(24, true, copyRow);
    case Subtype::kRgb32: return rows(32, false, &WriteBgrxRow);
    case Subtype::kYuy2: return rows(16, true, &WriteYuy2Row);
    case Subtype::kMjpg:
      if (!CompressJpeg(canvas, jpeg_) || std::ssize(jpeg_) > std::ssize(out)) return -1;
      std::copy(jpeg_.begin(), jpeg_.end(), out.begin());
      return std::ssize(jpeg_);
    case Subtype::kMpeg2Transport: return -1;
  }
  return -1;
}

std::int64_t FrameEncoder::Corrupt(std::span<BYTE> frame, std::int64_t length) const {
  if (format_.subtype != Subtype::kMjpg) return length / 2;
  // The entropy-coded segment follows the start-of-scan header.
  for (std::int64_t at = 0; at + 3 < length; ++at) {
    if (frame[at] != 0xFF || frame[at + 1] != 0xDA) continue;
    // The big-endian length counts its own two bytes but not the marker. With the marker at 600
    // and a length of 12 the coded data starts at 614, and in a frame of 10614 bytes the middle is
    // 5614.
    const std::int64_t header = frame[at + 2] << 8 | frame[at + 3];
    const std::int64_t start = at + 2 + header;
    const std::int64_t middle = start + (length - start) / 2;
    if (middle + 1 >= length) break;
    frame[middle] = 0xFF;
    frame[middle + 1] = 0xD5;  // a restart marker where none may be
    return length;
  }
  return length / 2;
}

}  // namespace platform::dshow::sources::synthetic
