// Builders shared by the tests of the extraction steps: random rasters,
// the pixels of an image, the extractor's default Extract settings and a
// filter grid owner.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "extractors/face/FaceTestSupport.h"
#include "face/encode/GaborGrid.h"
#include "face/settings/NleExtractParams.h"
#include "support/ErrorTestSupport.h"

namespace facetest {

// The side of the normalised face that the default settings ask for.
inline constexpr NUInt kNormalisedSide = 151;
// The values of one Gabor jet, and the bytes of a coded block of the 81
// coarse grid points.
inline constexpr int kJetLength = 129;
inline constexpr int kBlockSize = 2268;

inline std::vector<uint8_t> RandomPixels(std::mt19937& rng, std::size_t count, int low = 0,
                                         int high = 255) {
  std::uniform_int_distribution<int> level(low, high);
  std::vector<uint8_t> pixels(count);
  for (auto& p : pixels) p = static_cast<uint8_t>(level(rng));
  return pixels;
}

// The pixels of an 8-bit image, rows without padding.
inline std::vector<uint8_t> PixelsOf(HNImage hImage) {
  NUInt width = 0, height = 0, stride = 0;
  NImageGetWidth(hImage, &width);
  NImageGetHeight(hImage, &height);
  NImageGetStride(hImage, &stride);
  void* first = nullptr;
  NImageGetPixels(hImage, &first);
  std::vector<uint8_t> pixels(std::size_t{width} * height);
  for (NUInt y = 0; y < height; ++y) {
    std::copy_n(static_cast<const uint8_t*>(first) + std::size_t{y} * stride, width,
                pixels.begin() + std::size_t{y} * width);
  }
  return pixels;
}

// The Extract block as a new extractor holds it, without grids.
inline NleExtractParams DefaultExtractParams() {
  NleExtractParams params{};
  params.TemplateSize = nletsLarge;
  params.YawAngle = 15.0;
  params.PitchAngle = 15.0;
  params.RadiusCoef = 1.5;
  params.CenterTranslType = 2;
  params.CornerTranslType = -1;
  params.SideTranslType = 0;
  params.UseGeometricNormalization = 1;
  params.Numerator = 1;
  params.Denominator = 1;
  params.CheckFaceQuality = 1;
  params.FaceQualityThreshold = 128;
  params.UsePhotometricNormalization = 1;
  params.UsePhnSqiWithGlobalHistEq = 1;
  params.UsePhnLocalHistEq = 1;
  params.UsePhnLocalNormalization = 1;
  params.SumPhotometricNormalizations = 1;
  params.PhnSqiBlurRadius = 4;
  params.PhnLocalNormalizationRadius = 4;
  params.PhnLocalHistEqRadius = 4;
  params.NormalizedWidth = kNormalisedSide;
  params.NormalizedHeight = kNormalisedSide;
  params.FilterScaleCount = 8;
  params.FilterOrientationCount = 16;
  params.CoarseGridPointCount = 81;
  params.UseClusterNormalization = 1;
  return params;
}

struct GridDeleter {
  void operator()(NleGaborGrid* grid) const { NleGaborGridFree(grid); }
};
using GridPtr = std::unique_ptr<NleGaborGrid, GridDeleter>;

inline GridPtr MakeGrid(NInt a, NInt sx, NInt sy,
                        const NleExtractParams& params = DefaultExtractParams()) {
  NleGaborGrid* grid = nullptr;
  EXPECT_EQ(NleGaborGridCreate(a, sx, sy, &params, &grid), N_OK);
  return GridPtr(grid);
}

// A call that must be refused, with the code, message and parameter name it
// leaves in the thread's error record.
struct Refusal {
  const char* name;
  std::function<NResult()> call;
  NResult code;
  const char16_t* message;
  const char16_t* param;
};

inline void ExpectRefusals(std::initializer_list<Refusal> refusals) {
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    EXPECT_EQ(refusal.call(), refusal.code);
    EXPECT_LAST_ERROR(refusal.code, refusal.message, refusal.param);
  }
}

}  // namespace facetest
