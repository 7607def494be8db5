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

// Parameter ids. Each id's comment gives the type of its value, the range a
// new value must keep to (bounds included) and the default; NParameters.h
// shows how to read and set one. Groups hold no value; the two Extract
// groups bear the same name.
#define NEE_PARAMETER_SEGMENT 10000  // group
#define NEE_PARAMETER_EXTRACT 10100  // group
#define NEE_PARAMETER_EXTRACT_THRESHOLD_GROUP 10200  // group

// Boundary search. The pupil's radius is looked for from InnerBoundaryFrom
// to InnerBoundaryTo pixels, the iris's from OuterBoundaryFrom to
// OuterBoundaryTo: the defaults suit eyes of about 320 x 280 pixels, an iris
// some 200 pixels across. Each pair keeps From <= To: setting one past its
// sibling fails with N_E_ARGUMENT_OUT_OF_RANGE and keeps the old value, so a
// range moves by setting its bounds in an order that keeps it valid.
#define NEE_PARAMETER_DEINTERLACE 10001  // NBool, default 1
#define NEE_PARAMETER_INNER_BOUNDARY_FROM 10002  // NInt 16..256, default 20
#define NEE_PARAMETER_INNER_BOUNDARY_TO 10003  // NInt 16..256, default 80
#define NEE_PARAMETER_OUTER_BOUNDARY_FROM 10004  // NInt 16..256, default 70
#define NEE_PARAMETER_OUTER_BOUNDARY_TO 10005  // NInt 16..256, default 145
#define NEE_PARAMETER_USE_SNAKES 10006  // NBool, default 1
// The hint circle (-1 none): Circle0 how far the pupil centre may lie
// from the hint centre, Circle1 its row, Circle2 its column.
#define NEE_PARAMETER_CIRCLE0 10007  // NInt, default -1
#define NEE_PARAMETER_CIRCLE1 10008  // NInt, default -1
#define NEE_PARAMETER_CIRCLE2 10009  // NInt, default -1
#define NEE_PARAMETER_USE_EYELIDS 10010  // NBool, default 0
#define NEE_PARAMETER_PRECISE_INNER_BOUNDARY 10011  // NBool, default 1
// The half-width of the narrowed pupil radius band, a fraction of the first
// pupil radius.
#define NEE_PARAMETER_PIB_LEAVE_PERCENT 10012  // float, default 0.33

// The iris strip: angular (Width) and radial (Height) samples.
#define NEE_PARAMETER_WIDTH 10101  // NInt 64..1024, default 256
#define NEE_PARAMETER_HEIGHT 10102  // NInt 32..1024, default 32

// Held, read by nothing.
#define NEE_PARAMETER_THRESHOLD 10201  // NByte, default 0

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
// A record was made; its quality (NERecordGetQuality) is the share of the
// iris strip that lids, lashes and reflections left usable, 0 to 255.
#define NEE_EXTRACTION_STATUS_EXTRACTED 1
// No pupil and iris boundary were found within the radii of
// InnerBoundaryFrom..To and OuterBoundaryFrom..To, or what was found does
// not look like an eye: the eye is closed, out of focus, cut off, or larger
// or smaller in the image than the radii allow.
#define NEE_EXTRACTION_STATUS_NO_IRIS 2

NFEATURES_API NResult NeeCreate(HNEExtractor* pHExtractor);

// One 8-bit eye image (minimum 0, maximum 255, at most 65535 pixels a side)
// to an iris record with both code features and a quality. position is the
// eye, stored in the record: 0 unknown, 1 right, 2 left. The iris template
// matcher compares two records only when their eyes agree or one of them is
// unknown, so a known eye keeps a left eye from being compared with a right
// one. No iris found is not an error: status NEE_EXTRACTION_STATUS_NO_IRIS
// and a NULL record. pDetails may be NULL.
NFEATURES_API NResult NeeExtract(HNEExtractor hExtractor, HNImage hImage, NInt position,
                                 NeeExtractionDetails* pDetails, NInt* pExtractionStatus,
                                 HNObject* pHRecord);
NFEATURES_API HNType NEExtractorTypeOf(void);
