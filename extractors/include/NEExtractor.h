// The iris extractor object (NEExtractor, prefix Nee): the settings of the
// pupil and iris boundary search and of the iris strip, read and set by id
// through the core's parameter functions (NObjectGetParameterW,
// NObjectSetParameterW, NObjectCopyParameters, NObjectReset), and freed with
// NObjectFree.
#pragma once

#include "NFeaturesDefs.h"
#include "NImage.h"
#include "NObject.h"

typedef HNObject HNEExtractor;

// Groups; they hold no value. The two Extract groups bear the same name.
#define NEE_PARAMETER_SEGMENT 10000
#define NEE_PARAMETER_EXTRACT 10100
#define NEE_PARAMETER_EXTRACT_THRESHOLD_GROUP 10200

// Boundary search. The four radii (int32, pixels, 16..256) keep From <= To:
// setting one past its sibling fails with -12 and keeps the old value.
#define NEE_PARAMETER_DEINTERLACE 10001
#define NEE_PARAMETER_INNER_BOUNDARY_FROM 10002
#define NEE_PARAMETER_INNER_BOUNDARY_TO 10003
#define NEE_PARAMETER_OUTER_BOUNDARY_FROM 10004
#define NEE_PARAMETER_OUTER_BOUNDARY_TO 10005
#define NEE_PARAMETER_USE_SNAKES 10006
// The hint circle (int32; -1 none): Circle0 how far the pupil centre may lie
// from the hint centre, Circle1 its row, Circle2 its column.
#define NEE_PARAMETER_CIRCLE0 10007
#define NEE_PARAMETER_CIRCLE1 10008
#define NEE_PARAMETER_CIRCLE2 10009
#define NEE_PARAMETER_USE_EYELIDS 10010
#define NEE_PARAMETER_PRECISE_INNER_BOUNDARY 10011
// float: half-width of the narrowed pupil radius band, a fraction of the
// first pupil radius.
#define NEE_PARAMETER_PIB_LEAVE_PERCENT 10012

// The iris strip (int32, 32..1024): angular and radial samples.
#define NEE_PARAMETER_WIDTH 10101
#define NEE_PARAMETER_HEIGHT 10102

// uint8.
#define NEE_PARAMETER_THRESHOLD 10201

// A point of an iris boundary, in pixels of the input image.
typedef struct NeeBoundaryPoint_ {
  NInt X;
  NInt Y;
} NeeBoundaryPoint;

#define NEE_BOUNDARY_POINT_COUNT 32

// The outer boundary of the iris found by NeeExtract: point k lies at the
// angle k * pi / 16 from +x towards the top of the image.
typedef struct NeeExtractionDetails_ {
  NInt BoundaryAvailable;
  NeeBoundaryPoint BoundaryPoints[NEE_BOUNDARY_POINT_COUNT];
} NeeExtractionDetails;

// The outcome written to *pExtractionStatus.
#define NEE_EXTRACTION_STATUS_EXTRACTED 1
#define NEE_EXTRACTION_STATUS_NO_IRIS 2

NFEATURES_API NResult NeeCreate(HNEExtractor* pHExtractor);

// One 8-bit eye image (minimum 0, maximum 255, at most 65535 pixels a side)
// to an iris record with both code features and a quality; position is the
// eye position stored in the record. No iris found is not an error: status
// NEE_EXTRACTION_STATUS_NO_IRIS and a NULL record. pDetails may be NULL.
NFEATURES_API NResult NeeExtract(HNEExtractor hExtractor, HNImage hImage, NInt position,
                                 NeeExtractionDetails* pDetails, NInt* pExtractionStatus,
                                 HNObject* pHRecord);
NFEATURES_API HNType NEExtractorTypeOf(void);
