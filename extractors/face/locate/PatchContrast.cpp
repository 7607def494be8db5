// Each pixel becomes (x - m) x 255 / (6 sigma) + 128, clamped to a byte, with
// the integer mean m and the rounded integer deviation sigma of its window;
// 128 where sigma is 2 or less, since so little texture is noise.
#include "face/locate/PatchContrast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/BoxWindows.h"

namespace {

constexpr NULong kWindowRadius = 2;
constexpr NLong kFlatDeviation = 2;

NByte NormalisedValue(NByte pixel, const nfeatures::WindowSums& sums) {
  const NLong n = sums.count;
  const NLong mean = sums.sum / n;
  const NLong variance = (n * sums.squares - sums.sum * sums.sum) / (n * n);
  const auto sigma = static_cast<NLong>(std::lround(std::sqrt(static_cast<double>(variance))));
  if (sigma <= kFlatDeviation) return 128;
  return static_cast<NByte>(std::clamp<NLong>((pixel - mean) * 255 / (6 * sigma) + 128, 0, 255));
}

}  // namespace

void nle::NormaliseInnerContrast(const nfeatures::GrayRaster& patch) {
  constexpr NUInt size = kInnerSquareSize;
  std::array<NByte, size * size> square;
  for (NUInt y = 0; y < size; ++y) {
    std::copy_n(patch.Row(kInnerSquareStart + y) + kInnerSquareStart, size,
                square.begin() + y * size);
  }
  std::array<NLong, 2 * size> columns;
  nfeatures::ForEachWindow(size, size, square.data(), kWindowRadius, columns.data(),
                [&](NUInt x, NUInt y, const nfeatures::WindowSums& sums) {
                  patch.Row(kInnerSquareStart + y)[kInnerSquareStart + x] =
                      NormalisedValue(square[y * size + x], sums);
                });
}
