// Honest JPEG files: a camera-like picture encoded by libjpeg as encoders
// write them, baseline or in libjpeg's standard progressive script, at
// quality 90 with 4:2:0 colour, Huffman- or arithmetic-coded. Includes
// jpeglib.h: a target that includes this header links libjpeg.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace imaging {

// A smooth picture with noise, as a camera sees a face: rows top first,
// BGR or gray samples.
inline std::vector<std::uint8_t> CameraPicture(unsigned width, unsigned height, unsigned components) {
  std::vector<std::uint8_t> pixels(std::size_t{width} * height * components);
  std::uint32_t state = 2024;
  std::size_t at = 0;
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      for (unsigned c = 0; c < components; ++c) {
        state = state * 1103515245u + 12345u;
        const int noise = static_cast<int>((state >> 16) % 17) - 8;
        const int smooth = static_cast<int>((x * (c + 1) + y * (3 - c)) / 4 % 200) + 28;
        pixels[at++] = static_cast<std::uint8_t>(std::clamp(smooth + noise, 0, 255));
      }
    }
  }
  return pixels;
}

struct JpegEncoding {
  // In libjpeg's standard progressive script, else sequential (baseline
  // when Huffman-coded).
  bool progressive = false;
  bool arithmetic = false;
};

// `pixels` (CameraPicture's layout) encoded.
inline std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& pixels, unsigned width,
                                            unsigned height, unsigned components, JpegEncoding encoding) {
  jpeg_compress_struct encoder{};
  jpeg_error_mgr errors{};
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  encoder.image_width = width;
  encoder.image_height = height;
  encoder.input_components = static_cast<int>(components);
  encoder.in_color_space = components == 3 ? JCS_EXT_BGR : JCS_GRAYSCALE;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 90, TRUE);
  if (encoding.progressive) jpeg_simple_progression(&encoder);
  encoder.arith_code = encoding.arithmetic ? TRUE : FALSE;
  jpeg_start_compress(&encoder, TRUE);
  const std::size_t rowBytes = std::size_t{width} * components;
  while (encoder.next_scanline < height) {
    auto row = const_cast<JSAMPROW>(pixels.data() + encoder.next_scanline * rowBytes);
    jpeg_write_scanlines(&encoder, &row, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  std::vector<std::uint8_t> jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}

}  // namespace imaging
