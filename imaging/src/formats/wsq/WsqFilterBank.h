// The WSQ wavelet transform: a pair of odd-length symmetric filters run
// over each transform node, rows then columns, in place in a float image.
// The analysis splits every line into its low-pass and high-pass halves;
// the synthesis, with filters derived from the same pair, puts them back.
// Lines are extended past both ends by whole-sample symmetry.
#pragma once

#include <array>
#include <span>

#include "formats/CoderStatus.h"
#include "formats/wsq/WsqTrees.h"

namespace nraster {

// A filter of up to 255 taps, the most its length byte can announce.
constexpr int kWsqMaxHalfFilter = 128;

// A symmetric filter of odd length 2 * count - 1, held as its taps from the
// centre outward: tap k is also tap -k.
struct WsqHalfFilter {
  std::array<float, kWsqMaxHalfFilter> taps{};
  int count = 0;

  int Length() const { return 2 * count - 1; }
};

// The analysis pair that a transform table carries.
struct WsqFilters {
  WsqHalfFilter lowPass;
  WsqHalfFilter highPass;
};

// The pair that the encoder uses and stores: the 9-tap low-pass and 7-tap
// high-pass filters of the CDF 9/7 biorthogonal wavelet, as 32-bit floats.
WsqFilters WsqEncoderFilters();

// The decomposition over the nodes in order, in place in an image of
// trees.nodes[0] size whose rows are `stride` samples apart. kOutOfMemory
// when the line buffers cannot be had.
CoderStatus WsqAnalyse(std::span<float> image, int stride, const WsqTrees& trees,
                       const WsqFilters& filters) noexcept;

// The reconstruction over the nodes in reverse order, with the synthesis
// filters that the analysis pair implies.
CoderStatus WsqSynthesise(std::span<float> image, int stride, const WsqTrees& trees,
                          const WsqFilters& filters) noexcept;

}  // namespace nraster
