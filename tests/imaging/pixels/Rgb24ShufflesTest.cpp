// The SSE2 forms of the RGB24 layout moves, and of the kernels that write
// RGB24 from 4-byte pixels, give their scalar twins' bytes at every length
// around the 4- and 16-pixel blocks, from odd addresses, reading
// nothing past the source (which ends at its buffer, for the address
// sanitiser) and writing nothing past the destination.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "imaging/ImagingTestSupport.h"
#include "pixels/DirectConverters.h"
#include "pixels/FastConverters.h"
#include "pixels/Rgb24Shuffles.h"

namespace {

using imagingtest::Bytes;

constexpr std::size_t kWidths[] = {0, 1, 2, 4, 5, 15, 16, 17, 31, 32, 33, 47, 48, 49, 100, 1920};
constexpr NByte kGuard = 0xEE;

// `count` bytes of a pattern that repeats no short period, placed so that
// they start at an odd address and end at the end of their buffer.
struct SourceBytes {
  explicit SourceBytes(std::size_t count) : buffer(count + 1) {
    for (std::size_t i = 0; i < count; ++i) buffer[i + 1] = static_cast<NByte>(i * 151 + i / 7 + 3);
  }
  const NByte* data() const { return buffer.data() + 1; }
  Bytes buffer;
};

// A destination row with a guard byte after it.
Bytes Row(std::size_t count) { return Bytes(count + 1, kGuard); }

TEST(Rgb24Shuffles, SeparatingPlanesMatchesTheScalarTwin) {
  for (const std::size_t width : kWidths) {
    SCOPED_TRACE(width);
    const SourceBytes rgb(3 * width);
    std::vector<Bytes> scalar(3, Row(width));
    std::vector<Bytes> vector(3, Row(width));
    nraster::Rgb24ToPlanesScalar(rgb.data(), scalar[0].data(), scalar[1].data(), scalar[2].data(), width);
    nraster::Rgb24ToPlanesSse2(rgb.data(), vector[0].data(), vector[1].data(), vector[2].data(), width);
    EXPECT_EQ(vector, scalar);
    for (const Bytes& plane : vector) EXPECT_EQ(plane.back(), kGuard);
    if (width > 0) {
      EXPECT_EQ(vector[2][width - 1], rgb.data()[3 * width - 1]);
    }
  }
}

TEST(Rgb24Shuffles, JoiningPlanesMatchesTheScalarTwin) {
  for (const std::size_t width : kWidths) {
    SCOPED_TRACE(width);
    const SourceBytes red(width), green(width), blue(width);
    Bytes scalar = Row(3 * width);
    Bytes vector = Row(3 * width);
    nraster::PlanesToRgb24Scalar(red.data(), green.data(), blue.data(), scalar.data(), width);
    nraster::PlanesToRgb24Sse2(red.data(), green.data(), blue.data(), vector.data(), width);
    EXPECT_EQ(vector, scalar);
    EXPECT_EQ(vector.back(), kGuard);
  }
}

TEST(Rgb24Shuffles, OpaqueRgbaMatchesTheScalarTwin) {
  for (const std::size_t width : kWidths) {
    SCOPED_TRACE(width);
    const SourceBytes rgb(3 * width);
    Bytes scalar = Row(4 * width);
    Bytes vector = Row(4 * width);
    nraster::Rgb24ToOpaqueRgba32(rgb.data(), scalar.data(), width);
    nraster::Rgb24ToOpaqueRgba32Sse2(rgb.data(), vector.data(), width);
    EXPECT_EQ(vector, scalar);
    EXPECT_EQ(vector.back(), kGuard);
  }
}

// Kernels that squeeze 4-byte pixels into 3 store two bytes past each
// pixel pair; every byte before the guard must still be the scalar twin's.
TEST(Rgb24Shuffles, RowsMadeFromWordsMatchTheScalarTwins) {
  using Kernel = void(const NByte*, NByte*, std::size_t);
  constexpr struct {
    const char* name;
    std::size_t srcBytesPerPixel;
    Kernel* scalar;
    Kernel* vector;
  } kKernels[] = {
      {"gray to RGB24", 1, nraster::Gray8ToInterleavedRgb24, nraster::Gray8ToInterleavedRgb24Sse2},
      {"RGB32 to RGB24, alpha dropped", 4, nraster::Rgba32ToRgb24DroppingAlpha,
       nraster::Rgba32ToRgb24DroppingAlphaSse2},
  };
  for (const auto& kernel : kKernels) {
    for (const std::size_t width : kWidths) {
      SCOPED_TRACE(std::string(kernel.name) + ", width " + std::to_string(width));
      const SourceBytes src(kernel.srcBytesPerPixel * width);
      Bytes scalar = Row(3 * width);
      Bytes vector = Row(3 * width);
      kernel.scalar(src.data(), scalar.data(), width);
      kernel.vector(src.data(), vector.data(), width);
      EXPECT_EQ(vector, scalar);
      EXPECT_EQ(vector.back(), kGuard);
    }
  }
}

}  // namespace
