// The Params block of the fingerprint extractor: every setting of the full
// pipeline, which its stages read in place. The extractor holds it by value
// and its parameter tree names places in it, so the field order and widths
// are an interface.
#pragma once

#include <stddef.h>

#include "NDefs.h"

// Booleans are 32-bit words; uint8 values single bytes, so that the byte
// pairs and runs of the table (the binarisation thresholds, the filtering
// coherences, the eye-elimination directions) lie adjacent.
struct NfeParams {
  NBool UareU4KTweaks;
  NByte UareU4KEdgesMinWhite;
  NInt UareU4KEdgesWindow;
  NInt UareU4KEdgesPercent;
  NInt UareU4KEdgesSmoothWindow;
  NBool WienerFirst;
  NInt NormalizationSmoothingWindow;
  NInt NormalizationWindow;
  NBool UseOldOrients;
  NInt OrientsWindow;
  NByte OrientsMinModule;
  NInt BadAreaWindow;
  NByte BadAreaMinCoherence;
  NInt BadAreaSPDistance;
  NInt SPCurvatureWindow;
  NInt SPDirectionRadius;
  NBool UseGImage;
  NInt GImageWindow;
  NInt GImageSmoothingWindow;
  NInt BinarizationWindow1;
  NInt BinarizationWindow2;
  NInt BinarizationWindow3;
  NByte BinarizationThreshold1;
  NByte BinarizationThreshold2;
  NInt OrientFilteringWindow;
  NInt OrientFilteringIterations;
  NInt FilteringOrientsWindow;
  NByte FilteringMaxCoherence;
  NByte FilteringMinCoherence;
  NInt FilteringNecessaryIterations;
  NInt FilteringAdditionalIterations;
  NInt SkeletonizationMaxIterations;
  NInt LinesEliminationTraceLength;
  NInt LinesEliminationMinLength;
  NInt LinesEliminationWindow;
  NByte LinesEliminationDirDiff;
  NInt EyesEliminationTraceLength;
  NByte EyesEliminationDir1;
  NByte EyesEliminationDir2;
  NByte EyesEliminationDir3;
  NByte EyesEliminationDir4;
  NByte EyesEliminationDir5;
  NInt EyesEliminationLength1;
  NInt EyesEliminationLength2;
  NInt EyesEliminationLength3;
  NInt EyesEliminationLengthT;
  NByte EyesEliminationDirDiff;
  NInt LineTraceLength;
  NInt EndMinLength;
  NInt BranchMinLength;
  NBool TraceCorrectLength;
  NBool UseOldDirCompute;
  NBool UseBranchHeuristics;
  NInt MinutiaQualityWindow;
  NInt MinutiaCurvatureWindow;
  NInt BadMinutiaeDistance;
  NInt BadMinutiaeCount;
  NInt BadMinutiaeEndsDistance;
  NInt BadMinutiaeBifurcationsDistance;
  NByte BadMinutiaeDirDiff;
  NInt BadMinutiaeEdgeDistance;
  NBool RidgeCountsPWA;
  NInt RidgeCountsWindow;
  NInt RidgeCountsEdge;
  NBool DoNotInvertInvertedMinutiaTypes;
};

static_assert(offsetof(NfeParams, BinarizationThreshold2) ==
              offsetof(NfeParams, BinarizationThreshold1) + 1);
static_assert(offsetof(NfeParams, EyesEliminationDir5) ==
              offsetof(NfeParams, EyesEliminationDir1) + 4);
