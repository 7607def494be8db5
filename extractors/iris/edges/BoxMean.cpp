// The clipped box mean and the square dilation of a byte mask, both from
// running column sums and a running row sum so that their cost does not grow
// with the radius.
#include <algorithm>
#include <cstring>

#include "iris/edges/EdgeMap.h"

namespace nee {

namespace {

// Slides a window of half-width r along a line of n column sums, handing out
// each position's window sum and the number of columns it spans.
template <typename Sum, typename Emit>
void SlideAlongRow(const Sum* columnSums, NInt n, NInt r, Emit emit) {
  Sum running = 0;
  for (NInt x = 0; x <= std::min(r, n - 1); ++x) running += columnSums[x];
  for (NInt x = 0; x < n; ++x) {
    const NInt first = std::max(0, x - r);
    const NInt last = std::min(n - 1, x + r);
    emit(x, running, last - first + 1);
    if (x + r + 1 < n) running += columnSums[x + r + 1];
    if (x - r >= 0) running -= columnSums[x - r];
  }
}

// Calls emit(y, columnSums, rowsInWindow) for each row, the column sums
// covering rows y - r .. y + r clipped; value(x, y) reads the source.
template <typename Sum, typename Value, typename Emit>
void SlideDownColumns(Sum* columnSums, NInt width, NInt height, NInt r, Value value, Emit emit) {
  std::fill(columnSums, columnSums + width, Sum{0});
  for (NInt y = 0; y <= std::min(r, height - 1); ++y) {
    for (NInt x = 0; x < width; ++x) columnSums[x] += value(x, y);
  }
  for (NInt y = 0; y < height; ++y) {
    const NInt rows = std::min(height - 1, y + r) - std::max(0, y - r) + 1;
    emit(y, static_cast<const Sum*>(columnSums), rows);
    if (y + r + 1 < height) {
      for (NInt x = 0; x < width; ++x) columnSums[x] += value(x, y + r + 1);
    }
    if (y - r >= 0) {
      for (NInt x = 0; x < width; ++x) columnSums[x] -= value(x, y - r);
    }
  }
}

}  // namespace

NResult NeeBoxMean(NInt radius, NInt width, NInt height, float* source, float* destination) {
  if (width <= 0 || height <= 0) return N_OK;
  const NULong count = NULong{static_cast<NUInt>(width)} * static_cast<NUInt>(height);
  nfeatures::Scratch<float> replaced;
  if (destination == nullptr) {
    N_CHECK(nfeatures::AllocateScratch(count, replaced));
    destination = replaced.get();
  }
  // Double sums: a float running sum would drift by its rounding over a row.
  nfeatures::Scratch<double> columnSums;
  N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(width), columnSums));
  const float* input = source;
  SlideDownColumns(
      columnSums.get(), width, height, radius,
      [&](NInt x, NInt y) { return double{input[static_cast<std::size_t>(y) * width + x]}; },
      [&](NInt y, const double* sums, NInt rows) {
        float* out = destination + static_cast<std::size_t>(y) * width;
        SlideAlongRow(sums, width, radius, [&](NInt x, double sum, NInt columns) {
          out[x] = static_cast<float>(sum / (static_cast<double>(rows) * columns));
        });
      });
  if (replaced) std::memcpy(source, replaced.get(), count * sizeof(float));
  return N_OK;
}

NResult NeeDilateMask(NInt width, NInt height, NByte* mask, NInt radius) {
  if (width <= 0 || height <= 0) return N_OK;
  const NULong count = NULong{static_cast<NUInt>(width)} * static_cast<NUInt>(height);
  nfeatures::Scratch<NByte> dilated;
  nfeatures::Scratch<NInt> columnCounts;
  N_CHECK(nfeatures::AllocateScratch(count, dilated));
  N_CHECK(nfeatures::AllocateScratch(static_cast<NULong>(width), columnCounts));
  SlideDownColumns(
      columnCounts.get(), width, height, radius,
      [&](NInt x, NInt y) { return mask[static_cast<std::size_t>(y) * width + x] != 0 ? 1 : 0; },
      [&](NInt y, const NInt* counts, NInt) {
        NByte* out = dilated.get() + static_cast<std::size_t>(y) * width;
        SlideAlongRow(counts, width, radius,
                      [&](NInt x, NInt set, NInt) { out[x] = set > 0 ? 255 : 0; });
      });
  std::memcpy(mask, dilated.get(), count);
  return N_OK;
}

}  // namespace nee
