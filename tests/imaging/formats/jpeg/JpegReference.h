// JPEG files decoded by libjpeg-turbo directly, without the codec: the
// reference the codec's results are held against.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

#include "imaging/formats/CodecTestSupport.h"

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

// An 8 x 8 four-component file, stored as CMYK or as YCCK.
inline Bytes EncodeFourComponentsWithLibjpegTurbo(J_COLOR_SPACE stored) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = 8;
  cinfo.image_height = 8;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, stored);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row(8 * 4, 0x40);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&cinfo, &rowPointer, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

}  // namespace codectest
