// The direct converters give the general path's samples bit for bit: every
// pair of 8- and 16-bit gray and RGB layouts, with and without an extra
// channel, converted through the engine and through the unpack and pack
// kernels, over every value of a channel paired with every alpha (8 bits)
// or every value with random alpha (16 bits), and over random pixels. The
// vector forms give their scalar twins' bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "imaging/ImagingTestSupport.h"
#include "NErrors.h"
#include "rasterlib/PixelFormatFields.h"
#include "pixels/DirectConverters.h"
#include "pixels/PixelConversion.h"
#include "pixels/PixelRowKernels.h"
#include "pixels/PixelValues.h"

namespace {

using imagingtest::Bytes;
using nraster::PixelFormatFields;

constexpr NPixelFormat kLayouts[] = {
    NPF_GRAY8,
    0x00401001,  // gray, 16 bits
    0x00302101,  // gray and alpha, 8 bits
    0x00302201,  // gray and premultiplied alpha, 8 bits
    0x00402101,  // gray and alpha, 16 bits
    NPF_RGB24,
    NPF_RGB48,
    NPF_RGB32_ALPHA,
    NPF_RGB32_PREMULTIPLIED,
    NPF_RGB64_ALPHA,
    NPF_RGB64_PREMULTIPLIED,
    NPF_PLANAR_RGB24,
    NPF_RGB48 | nraster::kPlanarBit,
    NPF_RGB64_ALPHA | nraster::kPlanarBit,
};

// A row of one format, one buffer per plane.
class Row {
 public:
  Row(NPixelFormat format, NUInt width) : fields_(PixelFormatFields::Of(format)) {
    for (NUInt p = 0; p < fields_.PlaneCount(); ++p) {
      planes_.emplace_back(fields_.MinRowSize(width));
    }
    for (NUInt c = 0; c < fields_.channelCount; ++c) {
      channels_.push_back(fields_.isPlanar ? planes_[c].data()
                                           : planes_[0].data() + std::size_t{c} * SampleBytes());
    }
  }

  NUInt SampleBytes() const { return fields_.SampleSize(); }
  NUInt ChannelCount() const { return fields_.channelCount; }
  // One pointer per channel and the step, as the engine passes them.
  NByte* const* Channels() const { return channels_.data(); }
  NSizeType Step() const { return fields_.isPlanar ? 1 : fields_.channelCount; }

  std::vector<void*> Planes() {
    std::vector<void*> planes;
    for (Bytes& plane : planes_) planes.push_back(plane.data());
    return planes;
  }

  void Set(NUInt x, NUInt channel, NUInt value) {
    std::memcpy(channels_[channel] + std::size_t{x} * Step() * SampleBytes(), &value,
                SampleBytes());
  }

  bool operator==(const Row& other) const { return planes_ == other.planes_; }

 private:
  PixelFormatFields fields_;
  std::vector<Bytes> planes_;
  std::vector<NByte*> channels_;
};

// Channel 0 takes every value, each paired with every value of the last
// channel for 8-bit samples and with a random one for 16-bit samples; the
// other channels and the pixels after those are random.
Row SourceRow(NPixelFormat format, NUInt width, std::mt19937& random) {
  Row row(format, width);
  const bool wide = row.SampleBytes() == 2;
  const NUInt max = wide ? 65535 : 255;
  for (NUInt x = 0; x < width; ++x) {
    for (NUInt c = 0; c < row.ChannelCount(); ++c) row.Set(x, c, random() % (max + 1));
    if (x >= 65536) continue;
    row.Set(x, 0, wide ? x : x & 255);
    if (!wide && row.ChannelCount() > 1) row.Set(x, row.ChannelCount() - 1, x >> 8);
  }
  return row;
}

// The general path: unpack into doubles, pack.
Row ThroughDoubles(NPixelFormat dstFormat, NPixelFormat srcFormat, const Row& src, NUInt width) {
  const PixelFormatFields s = PixelFormatFields::Of(srcFormat);
  const PixelFormatFields d = PixelFormatFields::Of(dstFormat);
  std::vector<double> rows[5];
  for (auto& r : rows) r.resize(width);
  void* values[4] = {};
  EXPECT_EQ(NPixelFormatCreateMinValue(&values[0], nullptr, srcFormat), N_OK);
  EXPECT_EQ(NPixelFormatCreateMaxValue(&values[1], nullptr, srcFormat), N_OK);
  EXPECT_EQ(NPixelFormatCreateMinValue(&values[2], nullptr, dstFormat), N_OK);
  EXPECT_EQ(NPixelFormatCreateMaxValue(&values[3], nullptr, dstFormat), N_OK);
  EXPECT_EQ(NPixelRowUnpack(src.Channels(), src.Step(), s.colorSpace, s.extraChannel, s.sampleType,
                            s.BitsPerSample(), values[0], values[1], width, rows[0].data(),
                            rows[1].data(), rows[2].data(), rows[3].data(), rows[4].data(),
                            static_cast<NInt>(d.extraChannel)),
            N_OK);
  Row dst(dstFormat, width);
  EXPECT_EQ(NPixelRowPack(rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data(),
                          rows[4].data(), width, dst.Channels(), dst.Step(), d.colorSpace,
                          d.extraChannel, d.sampleType, d.BitsPerSample(), values[2], values[3]),
            N_OK);
  for (void* value : values) NFree(value);
  return dst;
}

bool SameSamples(NPixelFormat a, NPixelFormat b) {
  return (a & ~nraster::kPlanarBit) == (b & ~nraster::kPlanarBit);
}

// Premultiplied colour headed for straight alpha is divided by it: directly
// for 8-bit samples of one colour space, else on the general path.
bool DividesOnTheGeneralPath(NPixelFormat dst, NPixelFormat src) {
  const PixelFormatFields s = PixelFormatFields::Of(src);
  const PixelFormatFields d = PixelFormatFields::Of(dst);
  const bool divides =
      s.extraChannel == nraster::kExtraPremultipliedAlpha && d.extraChannel == nraster::kExtraAlpha;
  const bool bytes = s.BitsPerSample() == 8 && d.BitsPerSample() == 8;
  return divides && (!bytes || s.colorSpace != d.colorSpace);
}

TEST(DirectConverters, EveryPairOfCommonLayoutsGivesTheGeneralPathsSamples) {
  constexpr NUInt kWidth = 65536 + 4096;
  std::mt19937 random(20261212);
  for (NPixelFormat srcFormat : kLayouts) {
    Row src = SourceRow(srcFormat, kWidth, random);
    for (NPixelFormat dstFormat : kLayouts) {
      if (SameSamples(dstFormat, srcFormat)) continue;
      SCOPED_TRACE(std::to_string(dstFormat) + " from " + std::to_string(srcFormat));
      Row dst(dstFormat, kWidth);
      const std::vector<void*> dstPlanes = dst.Planes();
      const std::vector<void*> srcPlanes = src.Planes();
      NPixelConversion* conversion = nullptr;
      ASSERT_EQ(NPixelConversionCreate(dstFormat, nullptr, nullptr, nullptr, 0, dstPlanes.data(), 0,
                                       srcFormat, nullptr, nullptr, nullptr, 0, srcPlanes.data(),
                                       0, kWidth, NFalse, &conversion),
                N_OK);
      const bool direct = conversion->directConverter != nullptr;
      const bool fast = conversion->fastConverter != nullptr;
      EXPECT_EQ(direct, !fast && !DividesOnTheGeneralPath(dstFormat, srcFormat));
      EXPECT_EQ(NPixelConversionRun(conversion), N_OK);
      NPixelConversionFree(conversion);
      if (direct) {
        EXPECT_TRUE(dst == ThroughDoubles(dstFormat, srcFormat, src, kWidth));
      }
    }
  }
}

TEST(DirectConverters, RangesOtherThanTheDefaultsTakeTheGeneralPath) {
  Bytes src(2, 0);
  Bytes dst(1);
  void* dstPlanes[1] = {dst.data()};
  const void* srcPlanes[1] = {src.data()};
  const NUShort max = 4095;
  NPixelConversion* conversion = nullptr;
  ASSERT_EQ(NPixelConversionCreate(NPF_GRAY8, nullptr, nullptr, nullptr, 0, dstPlanes, 0,
                                   0x00401001, nullptr, &max, nullptr, 0, srcPlanes, 0, 1, NFalse,
                                   &conversion),
            N_OK);
  EXPECT_EQ(conversion->directConverter, nullptr);
  NPixelConversionFree(conversion);
}

TEST(DirectConverters, Gray16ToGray8VectorFormMatchesItsScalarTwin) {
  Bytes every(2 * 65536);
  for (NUInt v = 0; v < 65536; ++v) std::memcpy(&every[2 * v], &v, 2);
  Bytes scalar(65536);
  Bytes vector(65536);
  nraster::Gray16ToGray8Scalar(every.data(), scalar.data(), 65536);
  nraster::Gray16ToGray8Sse2(every.data(), vector.data(), 65536);
  EXPECT_EQ(vector, scalar);
  // Every length around the block size, at an odd address, nothing written
  // past the row.
  for (std::size_t width = 0; width <= 40; ++width) {
    SCOPED_TRACE(width);
    Bytes scalarRow(width + 1, 0xEE);
    Bytes vectorRow(width + 1, 0xEE);
    nraster::Gray16ToGray8Scalar(every.data() + 1001, scalarRow.data(), width);
    nraster::Gray16ToGray8Sse2(every.data() + 1001, vectorRow.data(), width);
    EXPECT_EQ(vectorRow, scalarRow);
    EXPECT_EQ(vectorRow.back(), 0xEE);
  }
}

TEST(DirectConverters, Gray8ToGray16VectorFormMatchesItsScalarTwin) {
  // Every value, then every length around the block size at an odd address,
  // nothing written past the row.
  Bytes every(256 + 1001 + 40);
  for (std::size_t v = 0; v < every.size(); ++v) every[v] = static_cast<NByte>(v);
  for (const std::size_t width : {std::size_t{256}, std::size_t{0}, std::size_t{1},
                                  std::size_t{15}, std::size_t{16}, std::size_t{17},
                                  std::size_t{31}, std::size_t{33}, std::size_t{40}}) {
    SCOPED_TRACE(width);
    const NByte* src = every.data() + (width == 256 ? 0 : 1001);
    Bytes scalarRow(2 * width + 1, 0xEE);
    Bytes vectorRow(2 * width + 1, 0xEE);
    nraster::Gray8ToGray16Scalar(src, scalarRow.data(), width);
    nraster::Gray8ToGray16Sse2(src, vectorRow.data(), width);
    EXPECT_EQ(vectorRow, scalarRow);
    EXPECT_EQ(vectorRow.back(), 0xEE);
  }
}

TEST(DirectConverters, WordKernelsTouchNothingPastTheRows) {
  // RGB24 to opaque RGB32 and RGB32 to RGB24 without alpha move words and
  // stop one or two pixels before the end; every short length, the source
  // ending exactly at its buffer (which the address sanitiser watches),
  // nothing written past the destination.
  for (std::size_t width = 0; width <= 5; ++width) {
    SCOPED_TRACE(width);
    Bytes rgb(3 * width);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<NByte>(i * 29 + 1);
    Bytes rgba(4 * width + 1, 0xEE);
    nraster::Rgb24ToOpaqueRgba32(rgb.data(), rgba.data(), width);
    EXPECT_EQ(rgba.back(), 0xEE);
    rgba.pop_back();
    for (std::size_t x = 0; x < width; ++x) {
      EXPECT_EQ(Bytes(rgba.begin() + 4 * x, rgba.begin() + 4 * x + 3),
                Bytes(rgb.begin() + 3 * x, rgb.begin() + 3 * x + 3));
      EXPECT_EQ(rgba[4 * x + 3], 255);
      rgba[4 * x + 3] = static_cast<NByte>(x);  // alpha the way back must drop
    }
    Bytes back(3 * width + 1, 0xEE);
    nraster::Rgba32ToRgb24DroppingAlpha(rgba.data(), back.data(), width);
    EXPECT_EQ(back.back(), 0xEE);
    back.pop_back();
    EXPECT_EQ(back, rgb);
  }
}

TEST(DirectConverters, RgbaVectorFormsMatchTheirScalarTwins) {
  // Every sample with every alpha in red, other samples from a pattern.
  Bytes every(4 * 65536);
  for (std::size_t x = 0; x < 65536; ++x) {
    every[4 * x] = static_cast<NByte>(x);
    every[4 * x + 1] = static_cast<NByte>(x * 7 + 3);
    every[4 * x + 2] = static_cast<NByte>(x * 13 + 5);
    every[4 * x + 3] = static_cast<NByte>(x >> 8);
  }
  using Kernel = void(const NByte*, NByte*, std::size_t);
  constexpr struct {
    const char* name;
    std::size_t dstBytesPerPixel;
    Kernel* scalar;
    Kernel* vector;
  } kKernels[] = {
      {"to RGB24", 3, nraster::Rgba32ToRgb24Scalar, nraster::Rgba32ToRgb24Sse2},
      {"to GRAY8", 1, nraster::Rgba32ToGray8Scalar, nraster::Rgba32ToGray8Sse2},
  };
  for (const auto& kernel : kKernels) {
    SCOPED_TRACE(kernel.name);
    const std::size_t size = kernel.dstBytesPerPixel;
    Bytes scalar(size * 65536);
    Bytes vector(size * 65536);
    kernel.scalar(every.data(), scalar.data(), 65536);
    kernel.vector(every.data(), vector.data(), 65536);
    EXPECT_EQ(vector, scalar);
    for (std::size_t width = 0; width <= 40; ++width) {
      SCOPED_TRACE(width);
      Bytes scalarRow(size * width + 8, 0xEE);
      Bytes vectorRow(size * width + 8, 0xEE);
      kernel.scalar(every.data() + 4 * 300 + 1, scalarRow.data() + 1, width);
      kernel.vector(every.data() + 4 * 300 + 1, vectorRow.data() + 1, width);
      EXPECT_EQ(vectorRow, scalarRow);
      EXPECT_EQ(vectorRow[size * width + 1], 0xEE);
    }
  }
}

}  // namespace
