// The fingerprint and palmprint extractor object (NFExtractor, prefix Nfe):
// the finger or palm kind fixed at creation and every setting of
// extraction, the quality check by self-matching and generalisation, read
// and set by id through the core's parameter functions
// (NObjectGetParameterW, NObjectSetParameterW, NObjectCopyParameters,
// NObjectReset), and freed with NObjectFree.
#pragma once

#include "NFeaturesDefs.h"
#include "NImage.h"
#include "NObject.h"

typedef HNObject HNFExtractor;

// What an extraction or a generalisation made; every status but the first
// is a refusal, named with the parameter that governs it.
typedef enum NfeExtractionStatus_ {
  // A record was made.
  nfeesTemplateCreated = 1,
  // The print gave fewer minutiae than MinMinutiaCount (a generalisation:
  // GeneralizationMinMinutiaCount): a small, dry, smudged or partial print,
  // or one given a resolution it does not have.
  nfeesTooFewMinutiae = 90,
  // With UseQuality, the print matched against itself scored a quality
  // below QualityThreshold: its ridges are too unclear to be found again.
  nfeesQualityCheckFailed = 100,
  // No record of a generalisation matches the others at
  // GeneralizationThreshold or above: they are not all of one finger.
  nfeesNoGeneralizedRecord = 200
} NfeExtractionStatus;

// Parameter ids. Each id's comment gives the type of its value, the range a
// new value must keep to (bounds included) and the default, and after
// "palm" what differs for a palm extractor; NParameters.h shows how to read
// and set one. Groups hold no value.
//
// Top-level parameters. When EnableBlockedParams is 0, a palm extractor
// stores 0 for any TemplateSize or UseQuality it is given.
#define NFE_PARAMETER_ENABLE_BLOCKED_PARAMS 1  // NBool, default 0
#define NFE_PARAMETER_CROP 200  // NBool, default 1
#define NFE_PARAMETER_CROP_MAX_VARIANCE 201  // NByte, default 50
#define NFE_PARAMETER_MAX_CROPPED_WIDTH 211  // NInt 0.., default 2147483647
#define NFE_PARAMETER_MAX_CROPPED_HEIGHT 212  // NInt 0.., default 2147483647
// The resolution, in pixels per inch, the print is resampled to before
// extraction; the image's own resolution says what it has.
#define NFE_PARAMETER_PROC_HORZ_RESOLUTION 221  // NInt 0.., default 500
#define NFE_PARAMETER_PROC_VERT_RESOLUTION 222  // NInt 0.., default 500
#define NFE_PARAMETER_HELP_STRETCH 230  // NBool, default 1
// The scanner, one of the 26 scanner modes (0 General); setting it rewrites
// the scanner-tuned values of Params, LightParams and CropMaxVariance.
#define NFE_PARAMETER_MODE 1000  // NUInt, default 0
#define NFE_PARAMETER_EXTRACT_SINGULAR_POINTS 130  // NBool, default 1; palm default 0
#define NFE_PARAMETER_EXTRACT_QUALITIES 111  // NBool, default 0
#define NFE_PARAMETER_EXTRACT_CURVATURES 112  // NBool, default 1
#define NFE_PARAMETER_EXTRACT_GS 113  // NBool, default 1
// 0, 1, 2, 5 or 6 (see NFRidgeCountsType).
#define NFE_PARAMETER_EXTRACTED_RIDGE_COUNTS 120  // NInt, default 6
// Fewer minutiae give nfeesTooFewMinutiae.
#define NFE_PARAMETER_MIN_MINUTIA_COUNT 119  // NInt 0..255, default 10; palm 0..65535, default 100
#define NFE_PARAMETER_MAX_MINUTIA_COUNT 110  // NInt 0..255, default 255; palm 0..65535, default 65535
#define NFE_PARAMETER_MAX_CORE_COUNT 131  // NInt 0..15, default 15; palm 0..255, default 255
#define NFE_PARAMETER_MAX_DELTA_COUNT 132  // NInt 0..15, default 15; palm 0..255, default 255
#define NFE_PARAMETER_MAX_DOUBLE_CORE_COUNT 133  // NInt 0..15, default 15; palm 0..255, default 255
// 0 Small, 64 SmallMedium, 128 LargeMedium, 256 Large.
#define NFE_PARAMETER_TEMPLATE_SIZE 100  // NInt, default 256; palm default 0
// 0 Unknown, 1 End, 2 Bifurcation.
#define NFE_PARAMETER_EXTRACT_MINUTIA_TYPE 140  // NInt, default 0
// The quality check: 0 leaves every print's quality unchecked.
#define NFE_PARAMETER_USE_QUALITY 900  // NBool, default 1; palm default 0
#define NFE_PARAMETER_USE_SUB_RECORD_QUALITIES 990  // NBool, default 1; palm default 0
#define NFE_PARAMETER_SELF_MATCH_MAXIMAL_ROTATION 901  // NByte, default 11
// With UseQuality, a lower quality gives nfeesQualityCheckFailed.
#define NFE_PARAMETER_QUALITY_THRESHOLD 910  // NByte, default 100; palm default 0
#define NFE_PARAMETER_SELF_MATCH_NFM_USE_NEIGHBOR_RIDGE_COUNTS 955  // NBool, default 1
#define NFE_PARAMETER_SELF_MATCH_NFM_USE_CURVATURES 962  // NBool, default 1
#define NFE_PARAMETER_SELF_MATCH_NFM_USE_GS 964  // NBool, default 1
// 0 None, 1 Binarized, 2 Skeletonized.
#define NFE_PARAMETER_RETURNED_IMAGE 190  // NInt, default 1
// The fingerprint matcher's score (NFMatcher.h) the records of a
// generalisation must reach against each other.
#define NFE_PARAMETER_GENERALIZATION_THRESHOLD 300  // NInt 0.., default 60
#define NFE_PARAMETER_GENERALIZATION_MAXIMAL_ROTATION 301  // NByte ..128, default 128
#define NFE_PARAMETER_GENERALIZATION_MIN_MINUTIA_COUNT 319  // NInt 0..255, default 10; palm 0..65535, default 100

// Groups; they hold no value. LightParams steers the half-resolution
// pipeline: each of its ids is the Params id of the same setting plus 10000.
#define NFE_PARAMETER_PARAMS 10000  // group
#define NFE_PARAMETER_LIGHT_PARAMS 20000  // group

// Params. Windows are half-widths in pixels of the processing image,
// directions bytes of 256 to a turn, coherences and thresholds 0..255.
#define NFE_PARAMETER_PARAMS_UAREU4K_TWEAKS 10210  // NBool, default 0
#define NFE_PARAMETER_PARAMS_UAREU4K_EDGES_MIN_WHITE 10211  // NByte, default 230
#define NFE_PARAMETER_PARAMS_UAREU4K_EDGES_WINDOW 10212  // NInt 0.., default 5
#define NFE_PARAMETER_PARAMS_UAREU4K_EDGES_PERCENT 10213  // NInt 0..100, default 30
#define NFE_PARAMETER_PARAMS_UAREU4K_EDGES_SMOOTH_WINDOW 10214  // NInt 0.., default 2
#define NFE_PARAMETER_PARAMS_WIENER_FIRST 10301  // NBool, default 0
#define NFE_PARAMETER_PARAMS_NORMALIZATION_SMOOTHING_WINDOW 10401  // NInt 0.., default 4
#define NFE_PARAMETER_PARAMS_NORMALIZATION_WINDOW 10402  // NInt 0.., default 128
#define NFE_PARAMETER_PARAMS_USE_OLD_ORIENTS 10500  // NBool, default 0
#define NFE_PARAMETER_PARAMS_ORIENTS_WINDOW 10501  // NInt 0.., default 12
#define NFE_PARAMETER_PARAMS_ORIENTS_MIN_MODULE 10502  // NByte, default 70
#define NFE_PARAMETER_PARAMS_BAD_AREA_WINDOW 10511  // NInt 0.., default 16
#define NFE_PARAMETER_PARAMS_BAD_AREA_MIN_COHERENCE 10512  // NByte, default 60
#define NFE_PARAMETER_PARAMS_BAD_AREA_SP_DISTANCE 10513  // NInt 0.., default 16
#define NFE_PARAMETER_PARAMS_SP_CURVATURE_WINDOW 10541  // NInt 0.., default 2
#define NFE_PARAMETER_PARAMS_SP_DIRECTION_RADIUS 10542  // NInt 0.., default 40
#define NFE_PARAMETER_PARAMS_USE_G_IMAGE 10600  // NBool, default 1
#define NFE_PARAMETER_PARAMS_G_IMAGE_WINDOW 10601  // NInt 0.., default 16
#define NFE_PARAMETER_PARAMS_G_IMAGE_SMOOTHING_WINDOW 10602  // NInt 0.., default 16
#define NFE_PARAMETER_PARAMS_BINARIZATION_WINDOW1 10701  // NInt 0.., default 3
#define NFE_PARAMETER_PARAMS_BINARIZATION_WINDOW2 10702  // NInt 0.., default 5
#define NFE_PARAMETER_PARAMS_BINARIZATION_WINDOW3 10703  // NInt 0.., default 7
#define NFE_PARAMETER_PARAMS_BINARIZATION_THRESHOLD1 10711  // NByte, default 130
#define NFE_PARAMETER_PARAMS_BINARIZATION_THRESHOLD2 10712  // NByte, default 115
#define NFE_PARAMETER_PARAMS_ORIENT_FILTERING_WINDOW 10801  // NInt 0.., default 12
#define NFE_PARAMETER_PARAMS_ORIENT_FILTERING_ITERATIONS 10802  // NInt 0.., default 2
#define NFE_PARAMETER_PARAMS_FILTERING_ORIENTS_WINDOW 10901  // NInt 0.., default 12
#define NFE_PARAMETER_PARAMS_FILTERING_MAX_COHERENCE 10902  // NByte, default 255
#define NFE_PARAMETER_PARAMS_FILTERING_MIN_COHERENCE 10903  // NByte, default 245
#define NFE_PARAMETER_PARAMS_FILTERING_NECESSARY_ITERATIONS 10911  // NInt 0..7, default 0
#define NFE_PARAMETER_PARAMS_FILTERING_ADDITIONAL_ITERATIONS 10912  // NInt 0..7, default 4
#define NFE_PARAMETER_PARAMS_SKELETONIZATION_MAX_ITERATIONS 11001  // NInt 0.., default 6
#define NFE_PARAMETER_PARAMS_LINES_ELIMINATION_TRACE_LENGTH 11101  // NInt 0.., default 10
#define NFE_PARAMETER_PARAMS_LINES_ELIMINATION_MIN_LENGTH 11102  // NInt 0.., default 4
#define NFE_PARAMETER_PARAMS_LINES_ELIMINATION_WINDOW 11103  // NInt 0.., default 15
#define NFE_PARAMETER_PARAMS_LINES_ELIMINATION_DIR_DIFF 11104  // NByte, default 117
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_TRACE_LENGTH 11201  // NInt 0.., default 30
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_DIR1 11202  // NByte, default 117
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_DIR2 11203  // NByte, default 100
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_DIR3 11204  // NByte, default 75
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_DIR4 11205  // NByte, default 53
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_DIR5 11206  // NByte, default 32
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_LENGTH1 11207  // NInt 0.., default 10
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_LENGTH2 11208  // NInt 0.., default 15
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_LENGTH3 11209  // NInt 0.., default 5
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_LENGTH_T 11210  // NInt 0.., default 3
#define NFE_PARAMETER_PARAMS_EYES_ELIMINATION_DIR_DIFF 11211  // NByte, default 43
#define NFE_PARAMETER_PARAMS_LINE_TRACE_LENGTH 11301  // NInt 0.., default 20
#define NFE_PARAMETER_PARAMS_END_MIN_LENGTH 11302  // NInt 0.., default 20
#define NFE_PARAMETER_PARAMS_BRANCH_MIN_LENGTH 11303  // NInt 0.., default 10
#define NFE_PARAMETER_PARAMS_TRACE_CORRECT_LENGTH 11304  // NBool, default 0
#define NFE_PARAMETER_PARAMS_USE_OLD_DIR_COMPUTE 11305  // NBool, default 0
#define NFE_PARAMETER_PARAMS_USE_BRANCH_HEURISTICS 11306  // NBool, default 1
#define NFE_PARAMETER_PARAMS_MINUTIA_QUALITY_WINDOW 11311  // NInt 0.., default 16
#define NFE_PARAMETER_PARAMS_MINUTIA_CURVATURE_WINDOW 11321  // NInt 0.., default 10
#define NFE_PARAMETER_PARAMS_BAD_MINUTIAE_DISTANCE 11401  // NInt 0.., default 15
#define NFE_PARAMETER_PARAMS_BAD_MINUTIAE_COUNT 11402  // NInt 1.., default 5
#define NFE_PARAMETER_PARAMS_BAD_MINUTIAE_ENDS_DISTANCE 11403  // NInt 0.., default 3
#define NFE_PARAMETER_PARAMS_BAD_MINUTIAE_BIFURCATIONS_DISTANCE 11404  // NInt 0.., default 6
#define NFE_PARAMETER_PARAMS_BAD_MINUTIAE_DIR_DIFF 11405  // NByte, default 21
#define NFE_PARAMETER_PARAMS_BAD_MINUTIAE_EDGE_DISTANCE 11406  // NInt 0.., default 10
#define NFE_PARAMETER_PARAMS_RIDGE_COUNTS_PWA 18000  // NBool, default 1
#define NFE_PARAMETER_PARAMS_RIDGE_COUNTS_WINDOW 18001  // NInt 0.., default 4
#define NFE_PARAMETER_PARAMS_RIDGE_COUNTS_EDGE 18002  // NInt 0.., default 10
#define NFE_PARAMETER_PARAMS_DO_NOT_INVERT_INVERTED_MINUTIA_TYPES 19200  // NBool, default 0

#define NFE_PARAMETER_LIGHT_PARAMS_UAREU4K_TWEAKS 20210  // NBool, default 0
#define NFE_PARAMETER_LIGHT_PARAMS_UAREU4K_EDGES_MIN_WHITE 20211  // NByte, default 230
#define NFE_PARAMETER_LIGHT_PARAMS_UAREU4K_EDGES_WINDOW 20212  // NInt 0.., default 5
#define NFE_PARAMETER_LIGHT_PARAMS_UAREU4K_EDGES_PERCENT 20213  // NInt 0..100, default 30
#define NFE_PARAMETER_LIGHT_PARAMS_UAREU4K_EDGES_SMOOTH_WINDOW 20214  // NInt 0.., default 2
#define NFE_PARAMETER_LIGHT_PARAMS_NORMALIZATION_SMOOTHING_WINDOW 20401  // NInt 0.., default 2
#define NFE_PARAMETER_LIGHT_PARAMS_NORMALIZATION_WINDOW 20402  // NInt 0.., default 64
#define NFE_PARAMETER_LIGHT_PARAMS_USE_OLD_ORIENTS 20500  // NBool, default 0
#define NFE_PARAMETER_LIGHT_PARAMS_ORIENTS_WINDOW 20501  // NInt 0.., default 6
#define NFE_PARAMETER_LIGHT_PARAMS_ORIENTS_MIN_MODULE 20502  // NByte, default 70
#define NFE_PARAMETER_LIGHT_PARAMS_BAD_AREA_WINDOW 20511  // NInt 0.., default 8
#define NFE_PARAMETER_LIGHT_PARAMS_BAD_AREA_MIN_COHERENCE 20512  // NByte, default 70
#define NFE_PARAMETER_LIGHT_PARAMS_BAD_AREA_SP_DISTANCE 20513  // NInt 0.., default 8
#define NFE_PARAMETER_LIGHT_PARAMS_SP_CURVATURE_WINDOW 20541  // NInt 0.., default 2
#define NFE_PARAMETER_LIGHT_PARAMS_SP_DIRECTION_RADIUS 20542  // NInt 0.., default 20
#define NFE_PARAMETER_LIGHT_PARAMS_USE_G_IMAGE 20600  // NBool, default 1
#define NFE_PARAMETER_LIGHT_PARAMS_G_IMAGE_WINDOW 20601  // NInt 0.., default 16
#define NFE_PARAMETER_LIGHT_PARAMS_G_IMAGE_SMOOTHING_WINDOW 20602  // NInt 0.., default 16
#define NFE_PARAMETER_LIGHT_PARAMS_BINARIZATION_WINDOW1 20701  // NInt 0.., default 1
#define NFE_PARAMETER_LIGHT_PARAMS_BINARIZATION_WINDOW2 20702  // NInt 0.., default 2
#define NFE_PARAMETER_LIGHT_PARAMS_BINARIZATION_WINDOW3 20703  // NInt 0.., default 3
#define NFE_PARAMETER_LIGHT_PARAMS_BINARIZATION_THRESHOLD1 20711  // NByte, default 160
#define NFE_PARAMETER_LIGHT_PARAMS_BINARIZATION_THRESHOLD2 20712  // NByte, default 140
#define NFE_PARAMETER_LIGHT_PARAMS_ORIENT_FILTERING_WINDOW 20801  // NInt 0.., default 6
#define NFE_PARAMETER_LIGHT_PARAMS_ORIENT_FILTERING_ITERATIONS 20802  // NInt 0.., default 3
#define NFE_PARAMETER_LIGHT_PARAMS_SKELETONIZATION_MAX_ITERATIONS 21001  // NInt 0.., default 6
#define NFE_PARAMETER_LIGHT_PARAMS_LINES_ELIMINATION_TRACE_LENGTH 21101  // NInt 0.., default 5
#define NFE_PARAMETER_LIGHT_PARAMS_LINES_ELIMINATION_MIN_LENGTH 21102  // NInt 0.., default 3
#define NFE_PARAMETER_LIGHT_PARAMS_LINES_ELIMINATION_WINDOW 21103  // NInt 0.., default 8
#define NFE_PARAMETER_LIGHT_PARAMS_LINES_ELIMINATION_DIR_DIFF 21104  // NByte, default 117
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_TRACE_LENGTH 21201  // NInt 0.., default 15
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_DIR1 21202  // NByte, default 117
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_DIR2 21203  // NByte, default 100
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_DIR3 21204  // NByte, default 75
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_DIR4 21205  // NByte, default 53
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_DIR5 21206  // NByte, default 32
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_LENGTH1 21207  // NInt 0.., default 5
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_LENGTH2 21208  // NInt 0.., default 8
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_LENGTH3 21209  // NInt 0.., default 3
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_LENGTH_T 21210  // NInt 0.., default 2
#define NFE_PARAMETER_LIGHT_PARAMS_EYES_ELIMINATION_DIR_DIFF 21211  // NByte, default 43
#define NFE_PARAMETER_LIGHT_PARAMS_LINE_TRACE_LENGTH 21301  // NInt 0.., default 10
#define NFE_PARAMETER_LIGHT_PARAMS_END_MIN_LENGTH 21302  // NInt 0.., default 9
#define NFE_PARAMETER_LIGHT_PARAMS_BRANCH_MIN_LENGTH 21303  // NInt 0.., default 5
#define NFE_PARAMETER_LIGHT_PARAMS_TRACE_CORRECT_LENGTH 21304  // NBool, default 0
#define NFE_PARAMETER_LIGHT_PARAMS_USE_OLD_DIR_COMPUTE 21305  // NBool, default 0
#define NFE_PARAMETER_LIGHT_PARAMS_USE_BRANCH_HEURISTICS 21306  // NBool, default 1
#define NFE_PARAMETER_LIGHT_PARAMS_MINUTIA_QUALITY_WINDOW 21311  // NInt 0.., default 8
#define NFE_PARAMETER_LIGHT_PARAMS_MINUTIA_CURVATURE_WINDOW 21321  // NInt 0.., default 5
#define NFE_PARAMETER_LIGHT_PARAMS_BAD_MINUTIAE_DISTANCE 21401  // NInt 0.., default 8
#define NFE_PARAMETER_LIGHT_PARAMS_BAD_MINUTIAE_COUNT 21402  // NInt 1.., default 5
#define NFE_PARAMETER_LIGHT_PARAMS_BAD_MINUTIAE_TWO_DISTANCE 21403  // NInt 0.., default 3
#define NFE_PARAMETER_LIGHT_PARAMS_BAD_MINUTIAE_EDGE_DISTANCE 21406  // NInt 0.., default 5
#define NFE_PARAMETER_LIGHT_PARAMS_RIDGE_COUNTS_PWA 28000  // NBool, default 1
#define NFE_PARAMETER_LIGHT_PARAMS_RIDGE_COUNTS_WINDOW 28001  // NInt 0.., default 2
#define NFE_PARAMETER_LIGHT_PARAMS_RIDGE_COUNTS_EDGE 28002  // NInt 0.., default 5
#define NFE_PARAMETER_LIGHT_PARAMS_DO_NOT_INVERT_INVERTED_MINUTIA_TYPES 29200  // NBool, default 0

NFEATURES_API HNType NFExtractorTypeOf(void);
// A finger extractor.
NFEATURES_API NResult NfeCreate(HNFExtractor* pHExtractor);
// A palm extractor when isPalm is non-zero, else a finger extractor.
NFEATURES_API NResult NfeCreateEx(NBool isPalm, HNFExtractor* pHExtractor);
NFEATURES_API NResult NfeIsPalm(HNFExtractor hExtractor, NBool* pValue);

// A record of the finger (palm) in an 8-bit grayscale image of 50 to 5000
// pixels per inch. The image must carry its resolution: a file without one
// (a TIFF without a resolution tag, a PGM) is refused with N_E_ARGUMENT,
// "resolution is less than minimal acceptable value". Give it the
// resolution its scanner has with NImageCreateFromImageEx
// (NImageOperations.h), which copies an image with a new resolution:
//   NImageCreateFromImageEx(NPF_GRAY8, 0, 500, 500, hFile, &hPrint);
//
// position says which finger or palm the record is of, and impressionType
// how the print was taken; both are stored in the record. The template
// matcher compares two records of a template only when their positions
// agree or one of them is unknown (0 for fingers, 20 for palms).
//  - Fingers: position 0 unknown, 1 right thumb, 2 right index, 3 right
//    middle, 4 right ring, 5 right little, 6 left thumb, 7 to 10 left index
//    to little; impressionType 0 live-scan plain (a finger laid on a
//    scanner, as most readers take it), 1 live-scan rolled, 2 non-live
//    plain, 3 non-live rolled (ink on paper, scanned), 4 to 9 other finger
//    impressions (latent prints, swipe sensors).
//  - Palms (a palm extractor): position 20 unknown to 36, impressionType 10
//    to 15.
// A kind that does not match the extractor is refused with N_E_ARGUMENT.
//
// *pExtractionStatus is nfeesTemplateCreated with the record in *pHRecord,
// or nfeesTooFewMinutiae or nfeesQualityCheckFailed with *pHRecord NULL; on
// failure *pHRecord is left as it was.
NFEATURES_API NResult NfeExtract(HNFExtractor hExtractor, HNImage hImage, NInt position, NInt impressionType,
                                 NfeExtractionStatus* pExtractionStatus, HNObject* pHRecord);
// Redoes the image-dependent parts of a record made by the full extractor
// (ridge counts, G, the returned image) from a new image of the same print;
// the record is then small, with qualities 255.
NFEATURES_API NResult NfeUpdateTemplate(HNFExtractor hExtractor, HNImage hImage, HNObject hRecord);
// 1 when the record carries no sub-record besides the main one.
NFEATURES_API NResult NfeIsTemplateSmall(HNObject hRecord, NBool* pValue);
// The light record a large record carries: its light sets become the main
// (and, unless small, the inverted) set.
NFEATURES_API NResult NfeMakeLightTemplate(HNObject hRecord, NBool small, NBool withNeighbors,
                                           HNObject* pHLightRecord);
// A small record from the light set of a record.
NFEATURES_API NResult NfeMakeSmallTemplate(HNObject hRecord, HNObject* pHSmallRecord);

// One record of a finger (or palm) from 3 to 10 records of it. *pStatus is
// nfeesTemplateCreated with the record in *pHRecord, or nfeesTooFewMinutiae
// or nfeesNoGeneralizedRecord with *pHRecord NULL; *pBaseTemplateIndex is
// the record the result was built in the frame of, -1 when none.
NFEATURES_API NResult NfeGeneralizeEx(HNFExtractor hExtractor, NInt recordCount,
                                      const HNObject* arHRecords, NfeExtractionStatus* pStatus,
                                      NInt* pBaseTemplateIndex, HNObject* pHRecord);
// As NfeGeneralizeEx without the status: *pBaseTemplateIndex is -1 and
// *pHRecord NULL unless a record was made.
NFEATURES_API NResult NfeGeneralize(HNFExtractor hExtractor, NInt recordCount,
                                    const HNObject* arHRecords, HNObject* pHRecord,
                                    NInt* pBaseTemplateIndex);
