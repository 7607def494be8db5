// Lossless JPEG encoding (ITU-T T.81 process 14, Huffman coding) of 8-bit
// sample planes: a JFIF header, a NISTCOM comment, a lossless frame, and for
// each component its own optimal Huffman table and scan.
#pragma once

#include <array>

#include "NDefs.h"
#include "formats/CoderStatus.h"

namespace nraster {

constexpr int kLosslessJpegMaxComponents = 4;
// The frame header holds the image size in 16-bit fields.
constexpr NInt kLosslessJpegMaxDimension = 65535;
constexpr NInt kLosslessJpegNoResolution = -1;

struct LosslessJpegComponent {
  // Sampling factors, 1 to 4.
  NInt horizontalFactor = 1;
  NInt verticalFactor = 1;
  // The plane's size: the image size scaled by the component's factors over
  // the largest ones, rounded up.
  NInt sampleWidth = 0;
  NInt sampleHeight = 0;
  // Bits dropped from each sample before coding, 0 to 7.
  NByte pointTransform = 0;
  // Selection value of the predictor, 1 to 7.
  NByte predictor = 4;
  // sampleWidth x sampleHeight samples, row after row without gaps; owned by
  // the caller and left unchanged.
  const NByte* samples = nullptr;
};

struct LosslessJpegImage {
  NInt width = 0;
  NInt height = 0;
  // Bits per pixel over all components, as the comment records it.
  NInt pixelDepth = 0;
  // Pixels per inch; kLosslessJpegNoResolution (or any value below 1) when
  // unknown.
  NInt resolution = kLosslessJpegNoResolution;
  NInt componentCount = 0;
  // Bits per sample; only 8 is supported.
  NInt componentDepth = 8;
  std::array<LosslessJpegComponent, kLosslessJpegMaxComponents> components{};
};

// Encodes the image into a new block from NAlloc, which the caller frees with
// NFree, and stores its length. On failure nothing is handed out:
// kInvalidArgument for a description the encoder cannot code,
// kImageTooLarge for a width or height above kLosslessJpegMaxDimension,
// kOutOfMemory when a block cannot be had.
CoderStatus LosslessJpegEncodeToMemory(NByte** buffer, NSizeType* length,
                                       const LosslessJpegImage& image) noexcept;

}  // namespace nraster
