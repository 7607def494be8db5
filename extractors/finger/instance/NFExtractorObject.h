// The fingerprint extractor's instance: the palm flag and every parameter
// value, in the order the parameter tree places them. The extraction stages
// read Params (full pipeline) or LightParams (half-resolution pipeline) in
// place.
#pragma once

#include <stddef.h>

#include "NFExtractor.h"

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

struct NFExtractor {
  NObject Header;
  // Fixed by NfeCreateEx.
  NBool IsPalm;
  NBool EnableBlockedParams;
  NBool Crop;
  NByte CropMaxVariance;
  NInt MaxCroppedWidth;
  NInt MaxCroppedHeight;
  NInt ProcHorzResolution;
  NInt ProcVertResolution;
  NBool HelpStretch;
  NUInt Mode;
  NBool ExtractSingularPoints;
  NBool ExtractQualities;
  NBool ExtractCurvatures;
  NBool ExtractGs;
  NInt ExtractedRidgeCounts;
  NInt ReturnedImage;
  NInt MinMinutiaCount;
  NInt MaxMinutiaCount;
  NInt MaxCoreCount;
  NInt MaxDeltaCount;
  NInt MaxDoubleCoreCount;
  NInt TemplateSize;
  NInt ExtractMinutiaType;
  NBool UseQuality;
  NBool UseSubRecordQualities;
  NByte SelfMatchMaximalRotation;
  NByte QualityThreshold;
  NBool SelfMatchNfmUseNeighborRidgeCounts;
  NBool SelfMatchNfmUseCurvatures;
  NBool SelfMatchNfmUseGs;
  NInt GeneralizationThreshold;
  NByte GeneralizationMaximalRotation;
  NInt GeneralizationMinMinutiaCount;
  NfeParams Params;
  NfeLightParams LightParams;
};

static_assert(offsetof(NFExtractor, IsPalm) == 16);
static_assert(offsetof(NFExtractor, QualityThreshold) ==
              offsetof(NFExtractor, SelfMatchMaximalRotation) + 1);
static_assert(offsetof(NfeParams, BinarizationThreshold2) ==
              offsetof(NfeParams, BinarizationThreshold1) + 1);
static_assert(offsetof(NfeParams, EyesEliminationDir5) ==
              offsetof(NfeParams, EyesEliminationDir1) + 4);

// The instance behind a handle that has passed the NFExtractor type test.
inline NFExtractor& NfeExtractorOf(HNObject hExtractor) {
  return *reinterpret_cast<NFExtractor*>(hExtractor);
}
inline const NFExtractor& NfeExtractorOf(const NObject* hExtractor) {
  return *reinterpret_cast<const NFExtractor*>(hExtractor);
}

// Palm records have impression types from 10 on.
inline constexpr NInt kNfeFirstPalmImpressionType = 10;
