// Decodes JPEG files, lossless ones included, through gdcmjpeg8 (an IJG
// library with the lossless process), an independent reader for the files
// the encoder writes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace formatstest {

struct DecodedJpeg {
  int width = 0;
  int height = 0;
  int components = 0;
  // Row after row, the components of each pixel together.
  std::vector<std::uint8_t> samples;
};

// False when the library refuses the file. A frame of three components is
// read as RGB, without colour conversion.
bool DecodeWithGdcmJpeg(std::span<const std::uint8_t> file, DecodedJpeg& decoded);

}  // namespace formatstest
