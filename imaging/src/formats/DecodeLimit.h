// The limit every image reader keeps: an image is decoded only when the
// bytes the reader was given could plausibly code it. Each format states the
// densest coding it allows (a run of 255 pixels in two bytes of RLE, a DCT
// block in one bit of Huffman code, 1032 bytes of raw rows in one byte of
// deflate) and the reader refuses, before it allocates anything of the
// image's size, a header that claims more than the input can hold at that
// density. A few hundred hostile bytes therefore never reserve gigabytes or
// keep a decoder busy for seconds.
//
// A stream that cannot seek does not tell its length; images read from it
// are limited to a fixed number of pixels instead, which a caller raises
// with NImageFormatSetUnknownLengthPixelLimit.
//
// A reader takes the budget of its input when it starts (OfStream, or
// OfBytes for a decoder over memory) and, once the header is read and
// before anything of the image's size is allocated, calls CheckImage with
// the units the image codes and its format's density:
//
//   constexpr CodingDensity kRunDensity = {255, 2};  // 255 pixels per run
//   N_CHECK(budget.CheckImage(width * height, width * height, kRunDensity));
#pragma once

#include <optional>

#include "NStream.h"

namespace nraster {

// The densest coding of a format: at most `units` units (pixels, samples,
// blocks or bytes of inflated rows, as the format counts them) from every
// `bytes` bytes of input.
struct CodingDensity {
  NULong units;
  NULong bytes;
};

// The pixel limit of streams of unknown length until a caller changes it:
// 2^25 pixels, an 8192 x 4096 image.
constexpr NULong kDefaultUnknownLengthPixelLimit = NULong{1} << 25;

// The input a reader decodes one image from.
class DecodeBudget {
 public:
  // Input of unknown length.
  DecodeBudget() = default;

  // The bytes from the stream's position to its end; no known length for a
  // stream that cannot seek.
  static NResult OfStream(HNStream hStream, DecodeBudget& budget);
  // Bytes a decoder holds in memory.
  static DecodeBudget OfBytes(NULong available) { return DecodeBudget(available); }

  // The bytes of the input, when its length is known.
  const std::optional<NULong>& AvailableBytes() const { return available_; }

  // The input without its first `count` bytes (a header already read).
  DecodeBudget Skipped(NULong count) const;

  // -13 unless the input can code an image of pixelCount pixels that the
  // format codes in `units` units at `density`: input of known length must
  // have the bytes for them, input of unknown length is held to the pixel
  // limit of such streams.
  NResult CheckImage(NULong pixelCount, NULong units, const CodingDensity& density) const;

 private:
  explicit DecodeBudget(std::optional<NULong> available) : available_(available) {}

  std::optional<NULong> available_;
};

// The current pixel limit of streams of unknown length.
NULong UnknownLengthPixelLimit();

// The same limit for readers that count decoded bytes rather than pixels:
// -13 when decodedBytes exceed what inputBytes can code at no more than
// maxDecodedPerInputByte decoded bytes each (the format's best compression),
// or, with no known length, the pixel limit of such streams.
inline NResult CheckDecodedSizePlausible(NULong decodedBytes, std::optional<NULong> inputBytes,
                                         NULong maxDecodedPerInputByte) {
  const DecodeBudget budget = inputBytes ? DecodeBudget::OfBytes(*inputBytes) : DecodeBudget();
  return budget.CheckImage(decodedBytes, decodedBytes, {maxDecodedPerInputByte, 1});
}

}  // namespace nraster
