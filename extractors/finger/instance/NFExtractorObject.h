// The fingerprint extractor's instance: the palm flag and every parameter
// value, in the order the parameter tree places them. The extraction stages
// read Params (full pipeline) or LightParams (half-resolution pipeline) in
// place.
#pragma once

#include <stddef.h>

#include "NFExtractor.h"
#include "finger/settings/NfeLightParams.h"
#include "finger/settings/NfeParams.h"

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

// The instance behind a handle that has passed the NFExtractor type test.
inline NFExtractor& NfeExtractorOf(HNObject hExtractor) {
  return *reinterpret_cast<NFExtractor*>(hExtractor);
}
inline const NFExtractor& NfeExtractorOf(const NObject* hExtractor) {
  return *reinterpret_cast<const NFExtractor*>(hExtractor);
}

// Palm records have impression types from 10 on.
inline constexpr NInt kNfeFirstPalmImpressionType = 10;
