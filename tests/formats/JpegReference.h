// JPEG files decoded by libjpeg-turbo directly, without the codec: the
// reference the codec's results are held against.
#pragma once

#include <cstdio>
#include <csetjmp>

extern "C" {
#include <jpeglib.h>
}

#include "CodecTestSupport.h"

namespace codectest {

struct RawJpeg {
  bool decoded = false;
  JDIMENSION width = 0;
  JDIMENSION height = 0;
  int components = 0;
  std::vector<Bytes> rows;
};

namespace jpeg_reference_detail {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] inline void JumpBack(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

inline void Silent(j_common_ptr) {}

}  // namespace jpeg_reference_detail

// Decodes to gray or RGB with the library's defaults, as the codec asks it
// to; decoded stays false when libjpeg-turbo refuses the file.
inline RawJpeg DecodeWithLibjpegTurbo(const Bytes& file) {
  RawJpeg* raw = new RawJpeg;
  jpeg_decompress_struct cinfo;
  jpeg_reference_detail::ErrorManager error;
  cinfo.err = jpeg_std_error(&error.pub);
  error.pub.error_exit = jpeg_reference_detail::JumpBack;
  error.pub.output_message = jpeg_reference_detail::Silent;
  jpeg_create_decompress(&cinfo);
  if (setjmp(error.jump) == 0) {
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.jpeg_color_space != JCS_GRAYSCALE) cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    raw->width = cinfo.output_width;
    raw->height = cinfo.output_height;
    raw->components = cinfo.output_components;
    raw->rows.assign(raw->height, Bytes(std::size_t{raw->width} * raw->components));
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = raw->rows[cinfo.output_scanline].data();
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    raw->decoded = true;
  }
  jpeg_destroy_decompress(&cinfo);
  RawJpeg result = std::move(*raw);
  delete raw;
  return result;
}

}  // namespace codectest
