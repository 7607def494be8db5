// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decoder's frame, which holds no object with a
// destructor. Warnings are counted and fail the frame after decoding.
#include "src/filters/MjpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "bytes/JpegScanLimit.h"

namespace platform::dshow {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

[[noreturn]] void LeaveDecoding(j_common_ptr decoder) {
  std::longjmp(reinterpret_cast<ErrorManager*>(decoder->err)->escape, 1);
}

void CountWarning(j_common_ptr decoder, int level) {
  if (level < 0) ++decoder->err->num_warnings;
}

// libjpeg calls its progress monitor as it reads a frame's scans: a frame
// that goes on past the scans it may hold is left there.
void CheckScan(j_common_ptr common) {
  const auto decoder = reinterpret_cast<j_decompress_ptr>(common);
  if (!nbase::JpegScanAllowed(decoder->input_scan_number, decoder->num_components)) {
    LeaveDecoding(common);
  }
}

}  // namespace

bool DecodeMjpegFrame(const BYTE* jpeg, std::int64_t length, std::int64_t width,
                      std::int64_t height, BYTE* bgr, std::int64_t stride) {
  if (length <= 0 || length > static_cast<std::int64_t>(~0UL >> 1)) return false;
  jpeg_decompress_struct decoder{};
  ErrorManager errors{};
  jpeg_progress_mgr scans{};
  scans.progress_monitor = &CheckScan;
  decoder.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = &LeaveDecoding;
  errors.base.emit_message = &CountWarning;
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&decoder);
    return false;
  }
  jpeg_create_decompress(&decoder);
  decoder.progress = &scans;
  jpeg_mem_src(&decoder, jpeg, static_cast<unsigned long>(length));
  jpeg_read_header(&decoder, TRUE);
  if (decoder.image_width != width || decoder.image_height != height) {
    jpeg_destroy_decompress(&decoder);
    return false;
  }
  decoder.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&decoder);
  // Up to a row group per call rather than one row, so that the decoder's
  // per-call bookkeeping runs once per group.
  constexpr int kMostRowsPerGroup = 16;
  JSAMPROW rows[kMostRowsPerGroup];
  while (decoder.output_scanline < decoder.output_height) {
    const JDIMENSION first = decoder.output_scanline;
    const JDIMENSION count =
        std::min<JDIMENSION>(decoder.output_height - first, kMostRowsPerGroup);
    for (JDIMENSION row = 0; row < count; ++row) {
      rows[row] = bgr + (height - 1 - first - row) * stride;
    }
    if (jpeg_read_scanlines(&decoder, rows, count) == 0) break;
  }
  jpeg_finish_decompress(&decoder);
  const bool clean = errors.base.num_warnings == 0;
  jpeg_destroy_decompress(&decoder);
  return clean;
}

}  // namespace platform::dshow
