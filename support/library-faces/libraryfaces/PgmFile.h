// Binary gray PGM files ("P5", at most 8 bits a sample), the form the ORL
// face set comes in and the image library has no codec for. Tool and test
// use only: the library's own road starts from the image library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace faceroad {

// The largest side of a photo, in pixels: the face extractor takes no
// larger one, and so the PGM reader reads none.
inline constexpr std::uint32_t kMaxPhotoSide = 65535;

struct GrayPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // Rows top to bottom, width bytes each.
  std::vector<std::uint8_t> pixels;
};

// The pixels of a PGM file's bytes; throws std::runtime_error when they are
// not a whole P5 image of 1..65535 pixels a side with a largest value of
// 1..255 (samples above it are kept as they are).
GrayPixels ParsePgm(const std::vector<std::uint8_t>& bytes);

// ParsePgm of a file of at most 64 MiB.
GrayPixels ReadPgmFile(const std::string& path);

}  // namespace faceroad
