// The Extract block of the face extractor: the settings of template
// extraction, followed by the fixed geometry of the feature coder. The
// extractor holds it by value and hands its address to the normalisation and
// coding steps, so the field order and widths are an interface.
#pragma once

#include <stddef.h>

#include "NDefs.h"
#include "NleTemplateSize.h"

struct NleGaborGrid;


typedef struct NleExtractParams_ {
  NBool UseDetectedEyes;
  NleTemplateSize TemplateSize;
  NBool CheckTooCloseToImageBorder;
  // Degrees.
  double YawAngle;
  double PitchAngle;
  double RollAngle;
  double RadiusCoef;
  NInt CenterTranslType;
  NInt CornerTranslType;
  NInt SideTranslType;
  NBool UseGeometricNormalization;
  NInt CorrectionAngle;
  NInt Numerator;
  NInt Denominator;
  NInt UpDenominator;
  NBool CheckFaceQuality;
  NByte FaceQualityThreshold;
  NBool UsePhotometricNormalization;
  NBool UsePhnSqiWithGlobalHistEq;
  NBool UsePhnDog;
  NBool UsePhnLocalHistEq;
  NBool UsePhnLocalNormalization;
  NBool UsePhnSumOfLheAndLN;
  NBool SumPhotometricNormalizations;
  NInt PhnSqiBlurRadius;
  NInt PhnLocalNormalizationRadius;
  NInt PhnLocalHistEqRadius;
  // The coder geometry, fixed at creation.
  NInt NormalizedWidth;
  NInt NormalizedHeight;
  NInt FilterScaleCount;
  NInt FilterOrientationCount;
  NInt CoarseGridPointCount;
  NleGaborGrid* CoarseGrid;
  NleGaborGrid* FineGrid;
  NBool UseClusterNormalization;
  NBool Compress;
  NleTemplateSize CompressedTemplateSize;
  NBool DeinterlaceVertically;
} NleExtractParams;

#ifdef __cplusplus
static_assert(sizeof(NleTemplateSize) == 4);
static_assert(offsetof(NleExtractParams, YawAngle) == 16);
static_assert(offsetof(NleExtractParams, CenterTranslType) == 48);
static_assert(offsetof(NleExtractParams, FaceQualityThreshold) == 84);
static_assert(offsetof(NleExtractParams, PhnSqiBlurRadius) == 116);
static_assert(offsetof(NleExtractParams, CoarseGrid) == 152);
static_assert(offsetof(NleExtractParams, DeinterlaceVertically) == 180);
static_assert(sizeof(NleExtractParams) == 184);
#endif
