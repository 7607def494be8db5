/*
 * Holds the fast box mean, mask dilation and Gaussian smoothing against slow versions that follow
 * the definitions pixel by pixel. Inputs are pseudo-random but fixed, so a failure repeats. The
 * box mean also serves as the reference for dilation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "iris/edges/EdgeMap.h"

namespace iristest {
namespace {

// Whole numbers from 0 to 255, the same for the same seed. The top byte of the state is used
// because the low bits of such a generator repeat after short periods.
std::vector<float> RandomMap(int width, int height, std::uint32_t seed) {
  std::vector<float> map(std::size_t(width) * height);
  for (float& v : map) {
    seed = seed * 1664525U + 1013904223U;
    v = static_cast<float>(seed >> 24);
  }
  return map;
}

// The definition, window by window.
std::vector<float> BruteBoxMean(const std::vector<float>& in, int width, int height, int r) {
  std::vector<float> out(in.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0;
      int n = 0;
      // The window is clipped to the picture and the sum divided by the cells left in it: with
      // radius 2 a corner of a 16 x 9 map averages 3 x 3 = 9 cells. The centre is always inside,
      // so n is at least 1.
      for (int j = std::max(0, y - r); j <= std::min(height - 1, y + r); ++j) {
        for (int i = std::max(0, x - r); i <= std::min(width - 1, x + r); ++i) {
          sum += in[std::size_t(j) * width + i];
          ++n;
        }
      }
      out[std::size_t(y) * width + x] = static_cast<float>(sum / n);
    }
  }
  return out;
}

struct Size {
  int width;
  int height;
  int radius;
};

// Includes radius 0, where the mean is the input itself, and windows wider than the picture, such
// as radius 2 on a single pixel.
const Size kSizes[] = {{1, 1, 2}, {7, 3, 0}, {7, 3, 1}, {16, 9, 2}, {5, 12, 5}, {30, 20, 9}};

TEST(IrisImageSteps, BoxMeanMatchesTheClippedWindowMean) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " r" << s.radius);
    std::vector<float> source = RandomMap(s.width, s.height, 7);
    const std::vector<float> expected = BruteBoxMean(source, s.width, s.height, s.radius);
    std::vector<float> out(source.size());
    ASSERT_EQ(nee::NeeBoxMean(s.radius, s.width, s.height, source.data(), out.data()), N_OK);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], expected[i], 1e-3) << i;
    // In place when there is no destination.
    ASSERT_EQ(nee::NeeBoxMean(s.radius, s.width, s.height, source.data(), nullptr), N_OK);
    // Exact equality: both calls must compute the same floats. The first comparison had to come
    // earlier, since source now holds the result.
    EXPECT_EQ(source, out);
  }
}

TEST(IrisImageSteps, DilationMarksEveryWindowHoldingASetByte) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " r" << s.radius);
    std::vector<NByte> mask(std::size_t(s.width) * s.height, 0);
    const std::vector<float> noise = RandomMap(s.width, s.height, 3);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = noise[i] > 240 ? 1 : 0;
    std::vector<float> asFloat(mask.begin(), mask.end());
    // The mean of zeros and ones is above 0 exactly when the window holds a one.
    const std::vector<float> windowMean = BruteBoxMean(asFloat, s.width, s.height, s.radius);
    ASSERT_EQ(nee::NeeDilateMask(s.width, s.height, mask.data(), s.radius), N_OK);
    for (std::size_t i = 0; i < mask.size(); ++i) {
      ASSERT_EQ(mask[i], windowMean[i] > 0 ? 255 : 0) << i;
    }
  }
}

// Inside, the two passes equal the 2-D sum of the kernel's products; near
// the border the taps outside are left out and the rest renormalised.
TEST(IrisImageSteps, GaussianSmoothingRenormalisesAtTheBorder) {
  const int width = 12;
  const int height = 9;
  std::vector<NByte> pixels(std::size_t(width) * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<NByte>((i * 37) % 251);
  // The taps sum to 1, so inside the picture no renormalising is needed.
  const float kernel[] = {0.1F, 0.2F, 0.4F, 0.2F, 0.1F};
  const nee::NeeImage image{width, height, pixels.data()};
  std::vector<float> out(pixels.size());
  ASSERT_EQ(nee::NeeGaussianSmooth(image, out.data(), kernel, 5), N_OK);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0;
      double weight = 0;
      for (int j = -2; j <= 2; ++j) {
        for (int i = -2; i <= 2; ++i) {
          // At a corner three taps remain per axis, 0.4 + 0.2 + 0.1 = 0.7, so the weight is 0.7 *
          // 0.7 = 0.49. Because it is a product, renormalising each pass by itself gives the same
          // result.
          if (!image.Contains(x + i, y + j)) continue;
          const double w = double{kernel[i + 2]} * kernel[j + 2];
          sum += w * image.At(x + i, y + j);
          weight += w;
        }
      }
      EXPECT_NEAR(out[std::size_t(y) * width + x], sum / weight, 1e-3) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace iristest
