// The scanner edge treatment: some scanners leave a bright frame at the left
// and right of the print. Row by row, the end of the frame is found, the
// edge pixels are evened out over neighbouring rows and the frame is
// replaced by an extrapolation of the print, so that it makes no ridges.
#pragma once

#include "finger/rows/RowImage.h"

namespace nfe {

struct EdgeSettings {
  // UareU4KEdgesMinWhite: the frame is brighter than this.
  NByte minWhite;
  // UareU4KEdgesWindow: rows either side whose edge pixels even one out.
  NInt window;
  // UareU4KEdgesPercent: which of those, 0 the brightest, 100 the darkest.
  NInt percent;
  // UareU4KEdgesSmoothWindow: rows either side averaged by the
  // extrapolation.
  NInt smoothWindow;
};

NResult NfeTreatScannerEdges(const RowImage& image, const EdgeSettings& settings);

}  // namespace nfe
