// The fingerprint extractor's full pipeline run on one gray print through
// its staged entry, from the grey print to the binary ridge image: the
// fields tool's run taken on through smoothing along the ridges,
// binarisation, the filtering passes with the second binarisation and
// majority smoothing.
#pragma once

#include <vector>

#include "PrintFields.h"

namespace fingerbinary {

struct PrintBinary {
  fingerfields::PrintFields fields;
  // 0 ridge, 255 background.
  std::vector<NByte> binary;
};

// Runs a started run's stages up to the binary image and copies the
// fields and the image out.
NResult RunToBinary(fingerfields::PrintRun& run, PrintBinary* result);

// kernels: the long set the extraction filters with, or the short set in
// its place to judge the short kernels on the same print (the adaptive
// passes, which only exist with the long set, are then left out).
NResult ComputePrintBinary(const NByte* gray, NUInt width, NUInt height, const NFExtractor& extractor,
                           nfe::KernelSetKind kernels, PrintBinary* result);

}  // namespace fingerbinary
