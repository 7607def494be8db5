// Detection of ridge endings and bifurcations on a skeleton, with their
// directions and, on request, quality, curvature and G.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "finger/rows/RowImage.h"
#include "finger/skeleton/Trace.h"

namespace nfe {

struct DetectionSettings {
  NInt lineTraceLength;
  NInt endMinLength;
  NInt branchMinLength;
  bool traceCorrectLength;
  bool oldDirCompute;
  bool branchHeuristics;
  NInt qualityWindow;
  // -1: no curvatures.
  NInt curvatureWindow;
};

// Replaces the set's minutiae by those of the skeleton: rows and columns 2
// .. size - 3, usable pixels only. quality (the coherence image) and g may
// be null to leave those attributes unset. All images have one size.
NResult NfeDetectMinutiae(const RowImage& skeleton, const RowImage* quality, const RowImage& orientations,
                          const RowImage* g, NFSubRecord* pSubRecord, const DetectionSettings& settings);

}  // namespace nfe
