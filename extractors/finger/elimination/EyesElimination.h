// Eyes elimination: small loops closed at a bifurcation are opened, and
// short bridges between two bifurcations are removed or replaced, before
// detection would take them for minutiae.
#pragma once

#include "finger/elimination/BranchTrace.h"

namespace nfe {

struct EyesSettings {
  // Steps per branch; more than 30 are traced as 30.
  NInt traceLength;
  bool oldDirCompute;
  JunctionClasses classes;
  NInt length1;
  NInt length2;
  NInt length3;
  NInt lengthT;
  NInt dirDiff;
};

// On the skeleton in place, at the usable junctions 21 pixels or more
// inside the image.
void NfeEliminateEyes(const RowImage& skeleton, const RowImage& orientations, const EyesSettings& settings);

}  // namespace nfe
