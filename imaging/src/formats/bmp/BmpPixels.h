// Decoding of BMP pixel data into an image that already has its size, pixel
// format and palette.
#pragma once

#include "rasterlib/ImageLayout.h"
#include "NBinaryReaderWriter.h"
#include "formats/bmp/BmpMasks.h"

namespace nraster::bmp {

enum class DecodeMethod {
  kRows,
  kBitFields,
  kRle8,
  kRle4,
  kRle24,
  kHuffman1D,
  kEmbeddedJpeg,
  kEmbeddedPng,
};

// How the stored pixels are laid out.
struct PixelLayout {
  DecodeMethod method;
  NUInt bitsPerPixel;
  NULong bytesPerRow;
  // Bytes of encoded data; RLE decoding reads no further.
  NULong dataSize;
  ChannelMasks masks;
  bool bottomUp;
  // The extra channel holds the stored alpha; otherwise 65535 minus it (at
  // the image's sample width), as files and streams keep it.
  bool alphaAsStored;
};

// Copies width 3-byte pixels with their first and third bytes swapped: BMP
// stores blue, green, red; images hold red, green, blue.
inline void SwapRedAndBlue(const NByte* from, NByte* to, NUInt width) {
  for (NUInt x = 0; x < width; ++x, from += 3, to += 3) {
    to[0] = from[2];
    to[1] = from[1];
    to[2] = from[0];
  }
}

// Reads the pixels from the reader's position. -5 for methods and depths
// that are not decoded.
NResult BmpDecodePixels(HNBinaryReader hReader, NImage& image, const PixelLayout& layout);

// Uncompressed and bit-field rows. Every row is read whole except the last
// one visited, of which only the bytes that hold pixels are needed.
NResult BmpReadRows(HNBinaryReader hReader, NImage& image, const PixelLayout& layout);

// RLE8, RLE4 and RLE24 data into an image whose pixels are zero. Data that
// ends early leaves the rest of the image zero and is no failure.
NResult BmpDecodeRle(HNBinaryReader hReader, NImage& image, const PixelLayout& layout);

}  // namespace nraster::bmp
