// The LightParams block of the fingerprint extractor: every setting of the
// half-resolution pipeline, which its stages read in place. The extractor
// holds it by value and its parameter tree names places in it, so the field
// order and widths are an interface.
#pragma once

#include "NDefs.h"

struct NfeLightParams {
  NBool UareU4KTweaks;
  NByte UareU4KEdgesMinWhite;
  NInt UareU4KEdgesWindow;
  NInt UareU4KEdgesPercent;
  NInt UareU4KEdgesSmoothWindow;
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
  // Two words that carry no parameter; nothing reads them.
  NInt UnusedWords[2];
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
  NInt BadMinutiaeTwoDistance;
  NInt BadMinutiaeEdgeDistance;
  NBool RidgeCountsPWA;
  NInt RidgeCountsWindow;
  NInt RidgeCountsEdge;
  NBool DoNotInvertInvertedMinutiaTypes;
};
