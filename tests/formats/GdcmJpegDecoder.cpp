// Only gdcmjpeg8's jpeglib.h is included here; the library's symbols carry
// their own prefix, so they never meet another JPEG library's.
#include "GdcmJpegDecoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

namespace formatstest {

namespace {

struct ErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void ExitWithJump(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

// The whole file is in the buffer from the start; reading past its end
// yields an end-of-image marker, as a truncated file would.
void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info) {
  static const JOCTET kEndOfImage[] = {0xFF, 0xD9};
  info->src->next_input_byte = kEndOfImage;
  info->src->bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  const auto skipped = static_cast<std::size_t>(count);
  if (skipped > info->src->bytes_in_buffer) {
    FillInputBuffer(info);
    return;
  }
  info->src->next_input_byte += skipped;
  info->src->bytes_in_buffer -= skipped;
}

void TermSource(j_decompress_ptr) {}

// No object with a destructor lives in this frame, so the library's error
// exit may jump back into it.
bool Decode(std::span<const std::uint8_t> file, DecodedJpeg& decoded) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  jpeg_source_mgr source;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = ExitWithJump;
  errors.manager.output_message = IgnoreMessage;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  source.next_input_byte = file.data();
  source.bytes_in_buffer = file.size();
  source.init_source = InitSource;
  source.fill_input_buffer = FillInputBuffer;
  source.skip_input_data = SkipInputData;
  source.resync_to_restart = jpeg_resync_to_restart;
  source.term_source = TermSource;
  info.src = &source;
  jpeg_read_header(&info, TRUE);
  if (info.num_components == 3) {
    info.jpeg_color_space = JCS_RGB;
    info.out_color_space = JCS_RGB;
  }
  jpeg_start_decompress(&info);
  decoded.width = static_cast<int>(info.output_width);
  decoded.height = static_cast<int>(info.output_height);
  decoded.components = info.output_components;
  const std::size_t rowSize = std::size_t{info.output_width} * info.output_components;
  decoded.samples.assign(rowSize * info.output_height, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = decoded.samples.data() + rowSize * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeWithGdcmJpeg(std::span<const std::uint8_t> file, DecodedJpeg& decoded) {
  decoded = DecodedJpeg{};
  return Decode(file, decoded);
}

}  // namespace formatstest
