// Drives the row kernels over one interleaved row of a pixel format.
#pragma once

#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "NPixelFormat.h"
#include "rasterlib/PixelFormatFields.h"
#include "pixels/PixelRowKernels.h"
#include "pixels/PixelValues.h"

namespace imagingtest {

// Five working rows of equal length, all starting at 0.0. That includes alpha, so a test that
// packs a format with alpha must set it itself.
struct DoubleRows {
  explicit DoubleRows(std::size_t count)
      : gray(count), red(count), green(count), blue(count), alpha(count) {}
  std::vector<double> gray, red, green, blue, alpha;
};

// Turns a format value into the long argument lists of the kernels. The fields and the sample
// range are worked out once in the constructor, so Unpack and Pack on one object use the same
// format, range and pixel count.
class KernelRow {
 public:
  // NULL minimum or maximum: the format's default.
  KernelRow(NPixelFormat format, std::size_t count, const void* min = nullptr,
            const void* max = nullptr)
      : fields_(nraster::PixelFormatFields::Of(format)), count_(count) {
    NPixelFormatCreateMinValue(&min_.block, min, format);
    NPixelFormatCreateMaxValue(&max_.block, max, format);
  }

  std::size_t RowBytes() const {
    // Rounds the bits up to whole bytes: 10 pixels of one 1-bit channel are 10 bits, and 17 / 8
    // gives 2 bytes.
    return (count_ * fields_.BitsPerSample() * fields_.channelCount + 7) / 8;
  }

  // The row must hold RowBytes() bytes and rows at least count_ values per vector; neither is
  // checked here.
  NResult Unpack(const Bytes& row, DoubleRows& rows, NInt targetExtraChannel) const {
    std::vector<const NByte*> channels = Channels(row.data());
    return NPixelRowUnpack(channels.data(), fields_.channelCount, fields_.colorSpace,
                           fields_.extraChannel, fields_.sampleType, fields_.BitsPerSample(),
                           min_.block, max_.block, static_cast<NSizeType>(count_),
                           rows.gray.data(), rows.red.data(), rows.green.data(),
                           rows.blue.data(), rows.alpha.data(), targetExtraChannel);
  }

  // Writes into the caller's buffer without resizing it, so it must already hold RowBytes() bytes.
  NResult Pack(const DoubleRows& rows, Bytes& row) const {
    std::vector<NByte*> channels = Channels(row.data());
    return NPixelRowPack(rows.gray.data(), rows.red.data(), rows.green.data(), rows.blue.data(),
                         rows.alpha.data(), static_cast<NSizeType>(count_), channels.data(),
                         fields_.channelCount, fields_.colorSpace, fields_.extraChannel,
                         fields_.sampleType, fields_.BitsPerSample(), min_.block, max_.block);
  }

  // The row packed from rows, over a row of `fill` bytes.
  Bytes Packed(const DoubleRows& rows, NByte fill = 0) const {
    Bytes row(RowBytes(), fill);
    // The result code stays here; a test that needs it calls Pack directly.
    Pack(rows, row);
    return row;
  }

 private:
  // Byte is const for Unpack and mutable for Pack. Channel c starts c samples into the first
  // pixel: with 2-byte samples, at offsets 0, 2 and 4. The pointers last only as long as the row's
  // buffer.
  template <typename Byte>
  std::vector<Byte*> Channels(Byte* row) const {
    std::vector<Byte*> channels;
    for (NUInt c = 0; c < fields_.channelCount; ++c)
      channels.push_back(row + c * fields_.SampleSize());
    return channels;
  }

  nraster::PixelFormatFields fields_;
  std::size_t count_;
  FreedBlock min_;
  FreedBlock max_;
};

}  // namespace imagingtest
