// Scalar quantisation of the WSQ subbands: the encoder's choice of bin
// widths for a bit rate, the quantisation itself, and the decoder's
// reconstruction. Coefficients are taken subband by subband in increasing
// order, each in raster order, skipping the subbands whose bin width is 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/wsq/WsqTrees.h"

namespace nraster {

struct WsqQuantization {
  // C: where a reconstructed value lies within its bin.
  float binCentre = 0;
  // Q per subband; 0 for a subband that is not coded.
  std::array<float, kWsqSubbandCount> binWidth{};
  // Z per subband: the width of the bin around 0.
  std::array<float, kWsqSubbandCount> zeroBinWidth{};
};

using WsqVariances = std::array<double, kWsqCodedSubbandCount>;

// The bin centre the encoder writes: 0.44, stored as 44 / 10^2.
constexpr std::uint8_t kWsqBinCentreScale = 2;
constexpr std::uint16_t kWsqBinCentreValue = 44;

// The variance of each coded subband over its central part, 0 for a part
// of fewer than two samples.
WsqVariances WsqSubbandVariances(std::span<const float> image, int stride, const WsqTrees& trees);

// Bin widths for `bitRate` bits per pixel (finite and above 0): subbands of
// variance below 1.01 are not coded, the others share the rate by their
// weights.
WsqQuantization WsqBinWidths(const WsqVariances& variances, float bitRate);

// The number of coefficients of subbands first to last - 1 that `widths`
// codes.
std::size_t WsqCodedCount(const WsqQuantization& widths, const WsqTrees& trees, int first,
                          int last);

// Quantises every coded coefficient into `values`, which holds
// WsqCodedCount(widths, trees, 0, kWsqCodedSubbandCount) of them; indices
// beyond 16 bits are clamped.
void WsqQuantize(std::span<const float> image, int stride, const WsqTrees& trees,
                 const WsqQuantization& widths, std::span<std::int16_t> values);

// The coefficient that a quantisation index stands for in a subband of bin
// width `width` and zero-bin width 2 * `half`: (|p| - C) Q + Z / 2, signed.
inline float WsqReconstructed(float index, float width, float half, float centre) {
  if (index > 0) return width * (index - centre) + half;
  if (index < 0) return width * (index + centre) - half;
  return 0;
}

}  // namespace nraster
