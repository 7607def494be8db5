// What decoding a JPEG frame may cost: with the scan limit
// (JpegScanLimit.h), the rule of every JPEG reader in the tree.
//
// A header of a few bytes may claim a frame of 65500 x 65500; libjpeg then
// reserves and clears its buffers for the claimed size (for a progressive
// or multi-scan frame, every coefficient of the image) and passes over
// every block, however few bytes follow. Two bounds keep the work a
// multiple of the bytes:
// - Huffman codes spend at least one bit on every 8 x 8 block of a DCT
//   frame (the DC difference of a progressive first scan; a sequential
//   scan adds an end of block) and on every sample of a lossless frame.
//   Arithmetic coding can spend less on flat images, but a frame coded at
//   more than one unit per bit is refused all the same: no photograph
//   compresses that far. A reader checks this once the header is read,
//   before jpeg_start_decompress.
// - libjpeg's memory limit (max_memory_to_use) is set to the whole-image
//   buffers of the units so admitted and a fixed working memory; libjpeg
//   refuses whole-image buffers beyond it. A reader may set a lower limit
//   of its own.
#pragma once

#include <cstdint>

namespace nbase {

// Units (blocks or samples) a frame may code per byte of its file.
inline constexpr std::uint64_t kJpegUnitsPerByte = 8;

// The side of a DCT block in samples.
inline constexpr std::uint64_t kJpegBlockSide = 8;

// Room beside the whole-image buffers for the row buffers and tables.
inline constexpr std::uint64_t kJpegWorkingMemory = std::uint64_t{16} << 20;

namespace jpeg_cost_detail {

constexpr std::uint64_t DivideRoundingUp(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

}  // namespace jpeg_cost_detail

// The units a frame codes: the blocks of every component of a DCT frame,
// the samples of every component of a lossless one, each component at its
// sampling. Padding to whole MCUs is left out, so that no valid file can
// fall short of the count. `Decompressor` is either libjpeg's
// jpeg_decompress_struct with its header read (a template so that this
// header needs no jpeglib.h: the tree builds over two). libjpeg's limits on
// the sides (65500), the components (10) and the sampling factors (4) keep
// the count far inside 64 bits.
template <typename Decompressor>
constexpr std::uint64_t JpegCodedUnits(const Decompressor& cinfo, bool lossless) {
  using jpeg_cost_detail::DivideRoundingUp;
  const std::uint64_t unitSide = lossless ? 1 : kJpegBlockSide;
  std::uint64_t units = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const auto& component = cinfo.comp_info[c];
    const std::uint64_t width =
        DivideRoundingUp(std::uint64_t{cinfo.image_width} * static_cast<std::uint64_t>(component.h_samp_factor),
                         static_cast<std::uint64_t>(cinfo.max_h_samp_factor) * unitSide);
    const std::uint64_t height =
        DivideRoundingUp(std::uint64_t{cinfo.image_height} * static_cast<std::uint64_t>(component.v_samp_factor),
                         static_cast<std::uint64_t>(cinfo.max_v_samp_factor) * unitSide);
    units += width * height;
  }
  return units;
}

// Whether `bytes` bytes of file can code `units` units.
constexpr bool JpegBytesCanCode(std::uint64_t units, std::uint64_t bytes) {
  return jpeg_cost_detail::DivideRoundingUp(units, kJpegUnitsPerByte) <= bytes;
}

// libjpeg's memory limit for a frame of `units` units: their whole-image
// buffers (coefficients of a DCT frame, a sample of a lossless one), twice
// over for their padding to whole MCUs, and the working memory.
constexpr long JpegMemoryLimit(std::uint64_t units, bool lossless) {
  const std::uint64_t unitBytes =
      lossless ? sizeof(int) : kJpegBlockSide * kJpegBlockSide * sizeof(std::int16_t);
  return static_cast<long>(2 * unitBytes * units + kJpegWorkingMemory);
}

}  // namespace nbase
