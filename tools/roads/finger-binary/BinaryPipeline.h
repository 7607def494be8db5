// The full pipeline's stages from the grey print to the binary ridge image,
// as the extractor runs them with its parameters: the first stages of the
// fields tool, oriented filtering (single pass, iterated passes, level map
// and adaptive passes), binarisation on two windows, the ridge-density
// image, binarisation steered by it and majority smoothing.
#pragma once

#include <vector>

#include "PrintFields.h"
#include "finger/filtering/OrientedFilter.h"

namespace fingerbinary {

struct PrintBinary {
  fingerfields::PrintFields fields;
  // The grey image after oriented filtering.
  std::vector<NByte> filtered;
  // The ridge-density (G) image.
  std::vector<NByte> density;
  // 0 ridge, 255 background.
  std::vector<NByte> binary;
};

// kernels: the full pipeline's long set, or the short set in its place to
// judge the short kernels on the same print (the adaptive passes, which
// only exist with the long set, are then left out).
NResult ComputePrintBinary(const NByte* gray, NUInt width, NUInt height, const NfeParams& params,
                           nfe::KernelSetKind kernels, PrintBinary* result);

}  // namespace fingerbinary
