// The face extractor object (NLExtractor, prefix Nle): every setting of face
// detection, eye location, template extraction, stream extraction and
// generalisation, read and set by id through the core's parameter functions
// (NObjectGetParameterW, NObjectSetParameterW, NObjectCopyParameters,
// NObjectReset), and freed with NObjectFree.
#pragma once

#include "NFeaturesDefs.h"
#include "NObject.h"

typedef HNObject HNLExtractor;

// Parameter ids. Each id's comment gives the type of its value, the range a
// new value must keep to (bounds included) and the default; NParameters.h
// shows how to read and set one. Groups hold no value.
#define NLE_PARAMETER_FACE 10100  // group
#define NLE_PARAMETER_EYES 10200  // group
#define NLE_PARAMETER_EXTRACT 10300  // group
#define NLE_PARAMETER_STREAM 10400  // group
#define NLE_PARAMETER_GENERALIZATION 10500  // group

// Face detection. MinIod and MaxIod bound the distance between the eye
// centres, in pixels, of the faces looked for; a face's box (NleFace) is
// about twice that distance wide. The default MinIod of 40 looks for faces
// of about 80 pixels and more, as in portraits and camera frames; smaller
// faces (group photos, faces far from the camera) need a smaller MinIod,
// down to 10 for faces of about 20 pixels, at the cost of a longer scan.
// The two keep MinIod <= MaxIod: setting one past the other moves the other
// along.
#define NLE_PARAMETER_MIN_IOD 10101  // NInt 10..16384, default 40
#define NLE_PARAMETER_MAX_IOD 10102  // NInt 10..16384, default 4000
// The detector's confidence a face must exceed, in percent.
#define NLE_PARAMETER_CONFIDENCE_THRESHOLD 10103  // double 0..100, default 50
#define NLE_PARAMETER_FAVOR_LARGEST_FACE 10104  // NBool, default 1
// Degrees: the roll range that the detector's cascades cover.
#define NLE_PARAMETER_MAX_ROLL_ANGLE_DEVIATION 10105  // NShort 0..180, default 15
#define NLE_PARAMETER_DEINTERLACE 10106  // NBool, default 0
// The ratio of successive scan scales, between 1 and 2 (both excluded).
#define NLE_PARAMETER_IMAGE_RATIO_STEP 10107  // float 1.0000001..1.9999999, default 1.2599211
#define NLE_PARAMETER_STRETCH_CONTRAST 10108  // NBool, default 0

// Eye location.
#define NLE_PARAMETER_OBSERVE_X 10206  // NInt 0.., default 63
#define NLE_PARAMETER_OBSERVE_Y 10207  // NInt 0.., default 42
#define NLE_PARAMETER_MIN_RADIUS 10208  // NInt 0.., default 10
#define NLE_PARAMETER_MAX_RADIUS 10209  // NInt 0.., default 12
#define NLE_PARAMETER_RSV_THRESHOLD 10210  // NInt 0.., default 200000
#define NLE_PARAMETER_RSA_THRESHOLD 10211  // float, default 0.15707964
#define NLE_PARAMETER_RSC_THRESHOLD 10212  // float, default 0.13
#define NLE_PARAMETER_USE_RADIAL_SYMMETRY 10213  // NBool, default 1
#define NLE_PARAMETER_USE_FRONTAL_FACE_CLASSIFIER 10214  // NBool, default 0

// Template extraction.
#define NLE_PARAMETER_COMPRESS 10302  // NBool, default 0
#define NLE_PARAMETER_USE_GEOMETRIC_NORMALIZATION 10303  // NBool, default 1
#define NLE_PARAMETER_CHECK_FACE_QUALITY 10304  // NBool, default 1
#define NLE_PARAMETER_USE_PHOTOMETRIC_NORMALIZATION 10305  // NBool, default 1
#define NLE_PARAMETER_USE_CLUSTER_NORMALIZATION 10306  // NBool, default 1
#define NLE_PARAMETER_CORRECTION_ANGLE 10307  // NInt, default 0
#define NLE_PARAMETER_NUMERATOR 10309  // NInt, default 1
#define NLE_PARAMETER_DENOMINATOR 10310  // NInt, default 1
#define NLE_PARAMETER_UP_DENOMINATOR 10311  // NInt, default 0
#define NLE_PARAMETER_YAW_ANGLE 10312  // double 0..90, default 15
#define NLE_PARAMETER_PITCH_ANGLE 10313  // double 0..90, default 15
#define NLE_PARAMETER_ROLL_ANGLE 10314  // double 0..360, default 0
#define NLE_PARAMETER_RADIUS_COEF 10315  // double 0..10, default 1.5
// Subrecord translation types (-1..3); setting TemplateSize sets all three.
#define NLE_PARAMETER_CENTER_TRANSL_TYPE 10316  // NInt -1..3, default 2
#define NLE_PARAMETER_CORNER_TRANSL_TYPE 10317  // NInt -1..3, default -1
#define NLE_PARAMETER_SIDE_TRANSL_TYPE 10318  // NInt -1..3, default 0
#define NLE_PARAMETER_USE_DETECTED_EYES 10319  // NBool, default 0
#define NLE_PARAMETER_USE_PHN_SQI_WITH_GLOBAL_HIST_EQ 10320  // NBool, default 1
#define NLE_PARAMETER_USE_PHN_LOCAL_HIST_EQ 10321  // NBool, default 1
#define NLE_PARAMETER_USE_PHN_LOCAL_NORMALIZATION 10322  // NBool, default 1
#define NLE_PARAMETER_USE_PHN_DOG 10323  // NBool, default 0
#define NLE_PARAMETER_SUM_PHOTOMETRIC_NORMALIZATIONS 10330  // NBool, default 1
#define NLE_PARAMETER_USE_PHN_SUM_OF_LHE_AND_LN 10331  // NBool, default 0
#define NLE_PARAMETER_PHN_SQI_BLUR_RADIUS 10340  // NInt 2..128, default 4
#define NLE_PARAMETER_PHN_LOCAL_HIST_EQ_RADIUS 10341  // NInt 2..128, default 4
#define NLE_PARAMETER_PHN_LOCAL_NORMALIZATION_RADIUS 10342  // NInt 2..128, default 4
// With CheckFaceQuality, a face whose quality lies below this threshold
// gives no template (NleExtractionStatus, NleFaceRecords.h).
#define NLE_PARAMETER_FACE_QUALITY_THRESHOLD 10350  // NByte, default 128
// An NleTemplateSize: Small, Medium, Large or VeryLarge.
#define NLE_PARAMETER_TEMPLATE_SIZE 10360  // NInt, default 128
#define NLE_PARAMETER_CHECK_TOO_CLOSE_TO_IMAGE_BORDER 10370  // NBool, default 0
// An NleTemplateSize: Small, Medium or Large.
#define NLE_PARAMETER_COMPRESSED_TEMPLATE_SIZE 10601  // NInt, default 0
#define NLE_PARAMETER_DEINTERLACE_VERTICALLY 10701  // NBool, default 0

// Stream extraction.
#define NLE_PARAMETER_BEST_RECORD_COUNT 10401  // NInt 1..16, default 5
#define NLE_PARAMETER_USE_LIVENESS_CHECK 10402  // NBool, default 0
#define NLE_PARAMETER_LIVENESS_THRESHOLD 10403  // double 0..100, default 50
#define NLE_PARAMETER_MAX_RECORDS_PER_TEMPLATE 10408  // NInt 1..255, default 4

// Generalisation: held, read by nothing.
#define NLE_PARAMETER_GENERALIZATION_UNUSED 10501  // NInt, default 0

NFEATURES_API HNType NLExtractorTypeOf(void);

// A new extractor with default parameters, freed with NObjectFree;
// *phExtractor is NULL on failure.
NFEATURES_API NResult NleCreate(HNLExtractor* phExtractor);
