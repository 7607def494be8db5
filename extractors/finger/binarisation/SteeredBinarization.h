// The binarisation both pipelines run after smoothing and after filtering:
// steered by the G image when the group uses one, against the local mean
// otherwise. Params is NfeParams or NfeLightParams, which name these
// values alike.
#pragma once

#include "finger/binarisation/Binarize.h"

namespace nfe {

template <typename Params>
NResult NfeSteeredBinarize(const RowImage& image, const RowImage& g, const Params& params) {
  if (params.UseGImage == 0) return NfeBinarize(image, params.BinarizationWindow2);
  return NfeBinarizeByDensity(image, g, params.BinarizationThreshold1, params.BinarizationThreshold2,
                              params.BinarizationWindow1, params.BinarizationWindow2, params.BinarizationWindow3);
}

}  // namespace nfe
