// Small valid files, and valid files whose headers are rewritten to claim
// another image size, for the tests of damaged files and of the readers'
// limits.
#pragma once

#include <zlib.h>

#include "Png.h"
#include "imaging/formats/CodecTestSupport.h"

namespace codectest {

// A PNG file of an image of the format and size, filled with a pattern.
inline Bytes PatternPng(NPixelFormat pixelFormat, NUInt width, NUInt height, unsigned seed) {
  Owned image;
  EXPECT_EQ(NImageCreate(pixelFormat, width, height, 0, 72, 72, image.Out()), N_OK);
  FillPattern(ImageOf(image), seed);
  FreedBlock buffer;
  NSizeType size = 0;
  EXPECT_EQ(PngSaveImageToMemory(image.get(), 6, &buffer.block, &size), N_OK);
  return BytesOf(buffer.block, size);
}

// Rewrites the width and height of a PNG header chunk, with its checksum.
inline Bytes PngWithSize(Bytes file, NUInt width, NUInt height) {
  // Signature (8), chunk length (4) and type (4), then width and height.
  constexpr std::size_t kWidth = 16;
  constexpr std::size_t kHeaderChunkType = 12;
  constexpr std::size_t kHeaderChunkCrc = 29;
  for (int i = 0; i < 4; ++i) {
    file[kWidth + i] = static_cast<NByte>(width >> (24 - 8 * i));
    file[kWidth + 4 + i] = static_cast<NByte>(height >> (24 - 8 * i));
  }
  const uLong crc = crc32(0, file.data() + kHeaderChunkType, 17);
  for (int i = 0; i < 4; ++i) file[kHeaderChunkCrc + i] = static_cast<NByte>(crc >> (24 - 8 * i));
  return file;
}

// The position of a JPEG file's start-of-frame marker (0xC0 baseline, 0xC2
// progressive, 0xC3 lossless ...), found by walking the marker segments; the
// file's size when there is none.
inline std::size_t JpegFrameOffset(const Bytes& file) {
  for (std::size_t i = 2; i + 3 < file.size();) {
    const int marker = file[i + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4) return i;
    i += 2 + (std::size_t{file[i + 2]} << 8 | file[i + 3]);
  }
  return file.size();
}

// Rewrites the height and width of a JPEG frame header (big-endian, after
// the marker, the length and the precision).
inline Bytes JpegWithFrameSize(Bytes file, NUShort width, NUShort height) {
  const std::size_t frame = JpegFrameOffset(file);
  EXPECT_LT(frame + 8, file.size());
  file[frame + 5] = static_cast<NByte>(height >> 8);
  file[frame + 6] = static_cast<NByte>(height);
  file[frame + 7] = static_cast<NByte>(width >> 8);
  file[frame + 8] = static_cast<NByte>(width);
  return file;
}

}  // namespace codectest
