// The quality of a normalised face: whether it holds enough grey levels,
// too many flat neighbourhoods, or too little local detail. Each measure
// becomes a byte from 0 (bad) to 255 (good); the overall quality is the
// smallest. Images are 8 bits per pixel; their rows are read through the
// stride. Every operation refuses NULL arguments with -11 and images of
// another pixel width with -10 "pImage is invalid".
#pragma once

#include "NDefs.h"
#include "NImage.h"

typedef struct NleFaceQualityDetails_ {
  NByte CountQuality;
  NByte ConstantsQuality;
  NByte SharpnessQuality;
  NByte OverallQuality;
} NleFaceQualityDetails;

NResult NleComputeFaceQuality(HNImage pImage, NleFaceQualityDetails* pFaceQualityDetails);

// The number of grey levels present, and its byte: 64 levels or fewer give
// 0, 256 give 255 (logarithmic between); an image without pixels gives 255.
NResult NleCountGrayLevels(HNImage pImage, NInt* pCount);
NResult NleCountQualityFromCount(HNImage pImage, NInt count, NByte* pQuality);

// The number of pixels whose 9 x 9 neighbourhood (cut at the border) is
// covered at least half by one grey level, and its byte: none give 255,
// 16% of the image or more give 0.
NResult NleCountConstantAreas(HNImage pImage, NULong* pConsts);
NResult NleConstantsQualityFromCount(HNImage pImage, NULong count, NByte* pQuality);

// The mean absolute difference of the interior pixels from the mean of
// their 3 x 3 block, over all pixels, and its byte: 0.5 or less gives 0,
// more than 4 gives 255.
NResult NleMeasureSharpness(HNImage pImage, double* pSharpness);
NResult NleSharpnessQualityFromSharpness(HNImage pImage, double sharpness, NByte* pQuality);
