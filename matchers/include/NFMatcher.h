// The finger and palm record matcher (NFMatcher, prefix Nfm) and its match
// details. A matcher is a finger or a palm matcher for its whole life; it
// compares stored finger records (or palm records) only.
#pragma once

#include "NMatchersDefs.h"

typedef HNObject HNFMatcher;

// Parameter ids. They are a contract with the fingerprint extractor, whose
// self-matching sets them on its own copy of this matcher.
#define NFM_PARAMETER_ENABLE_BLOCKED_PARAMS 1
#define NFM_PARAMETER_MATCHING_THRESHOLD 200
// In 1/256 of a turn, at most 128; 128 means no limit.
#define NFM_PARAMETER_MAXIMAL_ROTATION 201
// N_MATCHING_SPEED_LOW, _MEDIUM or _HIGH; High is taken as Medium unless
// EnableBlockedParams is set. Setting it derives UseFourNeighbors,
// MatchMinutiaeWithSameTypeOnly, K and the three ridge-count factors.
#define NFM_PARAMETER_MATCHING_SPEED 220
// The scanner mode (values 0 to 2100 of the scanner table). Setting it
// restores the seven neighbourhood and pairing tolerances and derives K.
#define NFM_PARAMETER_MODE 1000
// Per speed: the factors that become Params.*RidgeCountsK and Params.K.
#define NFM_PARAMETER_LOW_SPEED_NONE_RIDGE_COUNTS_K 511
#define NFM_PARAMETER_LOW_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K 512
#define NFM_PARAMETER_LOW_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K 513
#define NFM_PARAMETER_MEDIUM_SPEED_NONE_RIDGE_COUNTS_K 521
#define NFM_PARAMETER_MEDIUM_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K 522
#define NFM_PARAMETER_MEDIUM_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K 523
#define NFM_PARAMETER_HIGH_SPEED_NONE_RIDGE_COUNTS_K 531
#define NFM_PARAMETER_HIGH_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K 532
#define NFM_PARAMETER_HIGH_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K 533
#define NFM_PARAMETER_LOW_SPEED_K 591
#define NFM_PARAMETER_MEDIUM_SPEED_K 592
#define NFM_PARAMETER_HIGH_SPEED_K 593
// The engine settings, group "Params".
#define NFM_PARAMETER_PARAMS 20000
#define NFM_PARAMETER_PARAMS_USE_OLD 20001
#define NFM_PARAMETER_PARAMS_USE_PRO 20002
#define NFM_PARAMETER_PARAMS_USE_ASM 20003
#define NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS 20010
// Must be above 0 when UseMinutiaeParts is on (IdentifyStart refuses 0).
#define NFM_PARAMETER_PARAMS_MINUTIAE_PART_RADIUS 20011
#define NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_DIST_DIFF 20201
#define NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_ANGLE_DIFF 20202
// At least 1.
#define NFM_PARAMETER_PARAMS_MINUTIA_CURVATURE_DIFF_MAX 20203
// At least 1.
#define NFM_PARAMETER_PARAMS_MINUTIA_G_DIFF_MAX 20204
#define NFM_PARAMETER_PARAMS_NEIGHBOR_MINUTIA_TYPE_K 20205
#define NFM_PARAMETER_PARAMS_MAX_DIST_DIFF 20302
#define NFM_PARAMETER_PARAMS_MAX_ANGLE_DIFF 20303
// The id is declared twice in the group: first for Params.K, then for
// Params.NoSubRecordQualitiesK. A get or set by id reaches Params.K, the
// first declaration; NoSubRecordQualitiesK (default 1220) keeps its own
// value, which reset and copy look after, but cannot be addressed by id.
#define NFM_PARAMETER_PARAMS_K 20401
#define NFM_PARAMETER_PARAMS_USE_FOUR_NEIGHBORS 29001
#define NFM_PARAMETER_PARAMS_MATCH_MINUTIAE_WITH_SAME_TYPE_ONLY 29011
#define NFM_PARAMETER_PARAMS_USE_CURVATURES 29012
#define NFM_PARAMETER_PARAMS_USE_GS 29013
#define NFM_PARAMETER_PARAMS_USE_NEIGHBOR_RIDGE_COUNTS 29021
#define NFM_PARAMETER_PARAMS_USE_SUB_RECORD_QUALITIES 29101
#define NFM_PARAMETER_PARAMS_USE_EER_GAIN 29105
#define NFM_PARAMETER_PARAMS_EER_GAIN_WEIGHT 29106
#define NFM_PARAMETER_PARAMS_USE_QUALITY 29110
#define NFM_PARAMETER_PARAMS_QUALITY_K 29111
#define NFM_PARAMETER_PARAMS_USE_SUB_RECORD 25100
// A set of NFM_USED_SUB_RECORDS_* bits.
#define NFM_PARAMETER_PARAMS_USED_SUB_RECORDS 25101
#define NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MIN_SCORE 25151
#define NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MAX_SCORE 25152
#define NFM_PARAMETER_PARAMS_SUB_RECORD_WEIGHT 25110
#define NFM_PARAMETER_PARAMS_INVERTED_SUB_RECORD_WEIGHT 25111
#define NFM_PARAMETER_PARAMS_NOT_FILTERED_SUB_RECORD_WEIGHT 25112
#define NFM_PARAMETER_PARAMS_NOT_FILTERED_INVERTED_SUB_RECORD_WEIGHT 25113
#define NFM_PARAMETER_PARAMS_LIGHT_SUB_RECORD_WEIGHT 25114
#define NFM_PARAMETER_PARAMS_LIGHT_INVERTED_SUB_RECORD_WEIGHT 25115
#define NFM_PARAMETER_PARAMS_NORMALIZE_SCORE 20400
#define NFM_PARAMETER_PARAMS_NONE_RIDGE_COUNTS_K 20411
#define NFM_PARAMETER_PARAMS_FOUR_NEIGHBORS_RIDGE_COUNTS_K 20412
#define NFM_PARAMETER_PARAMS_EIGHT_NEIGHBORS_RIDGE_COUNTS_K 20413
#define NFM_PARAMETER_PARAMS_SMALL_K 20421
#define NFM_PARAMETER_PARAMS_LARGE_K 20422
#define NFM_PARAMETER_PARAMS_LIGHT_SMALL_K 20431
#define NFM_PARAMETER_PARAMS_LIGHT_LARGE_K 20432

// Named values of Params.UsedSubRecords: the additional subrecords that are
// compared, one bit each.
#define NFM_USED_SUB_RECORDS_NONE 0
#define NFM_USED_SUB_RECORDS_INVERTED 1
#define NFM_USED_SUB_RECORDS_NOT_FILTERED 2
#define NFM_USED_SUB_RECORDS_NOT_FILTERED_INVERTED 4
#define NFM_USED_SUB_RECORDS_LIGHT 8
#define NFM_USED_SUB_RECORDS_LIGHT_INVERTED 16
#define NFM_USED_SUB_RECORDS_NOT_FILTERED_WITH_INVERTED 7
#define NFM_USED_SUB_RECORDS_NOT_FILTERED_AND_LIGHT_WITH_INVERTED 31

// Subrecords of a finger record in the order of NfmMatchDetails.SubRecords:
// the primary minutia set, then the five additional sets.
#define NFM_SUBRECORD_PRIMARY 0
#define NFM_SUBRECORD_INVERTED 1
#define NFM_SUBRECORD_NOT_FILTERED 2
#define NFM_SUBRECORD_NOT_FILTERED_INVERTED 3
#define NFM_SUBRECORD_LIGHT 4
#define NFM_SUBRECORD_LIGHT_INVERTED 5
#define NFM_SUBRECORD_COUNT 6

// One matched minutia pair: indexes into the probe and the gallery subrecord.
typedef struct NfmMinutiaPair_ {
  NInt ProbeIndex;
  NInt GalleryIndex;
} NfmMinutiaPair;

// What the comparison of one pair of subrecords found.
typedef struct NfmSubRecordMatch_ {
  // The rounded mean position of the matched gallery minutiae.
  NInt CenterX;
  NInt CenterY;
  // The mean direction difference probe minus gallery, 256 units a turn.
  NByte Rotation;
  // The rounded mean of probe position minus rotated gallery position.
  NInt TranslationX;
  NInt TranslationY;
  // -1 when the subrecord was not compared.
  NInt PairCount;
  // Room for as many pairs as the probe subrecord has minutiae; NULL when
  // the subrecord is not compared.
  NfmMinutiaPair* Pairs;
  NInt Score;
  NInt ConsistentPairs;
} NfmSubRecordMatch;

typedef struct NfmMatchDetails_ {
  NBool IsPalm;
  NInt Score;
  NfmSubRecordMatch SubRecords[NFM_SUBRECORD_COUNT];
} NfmMatchDetails;

NMATCH_API HNType NFMatcherTypeOf(void);
// A finger matcher.
NMATCH_API NResult NfmCreate(HNFMatcher* pHMatcher);
// A palm matcher when isPalm is non-zero, else a finger matcher.
NMATCH_API NResult NfmCreateEx(NBool isPalm, HNFMatcher* pHMatcher);
NMATCH_API NResult NfmIsPalm(HNFMatcher hMatcher, NBool* pValue);

// ppDetails may be NULL; otherwise it receives the details (free them with
// NfmMatchDetailsFree), or NULL on failure.
NMATCH_API NResult NfmVerify(HNFMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                             const void* pGallery, NSizeType gallerySize,
                             NfmMatchDetails** ppDetails, NInt* pScore);
// With ppDetails, hands out an empty details record sized for this probe;
// IdentifyNext fills only that record.
NMATCH_API NResult NfmIdentifyStart(HNFMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                                    NfmMatchDetails** ppDetails);
NMATCH_API NResult NfmIdentifyNext(HNFMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                                   NfmMatchDetails* pDetails, NInt* pScore);
NMATCH_API NResult NfmIdentifyEnd(HNFMatcher hMatcher);

// Match details: freeing (NULL is ignored) and the little-endian stored
// form (version 3; versions 1 to 3 are read). Serialize hands out a buffer
// that the caller frees with NFree.
NMATCH_API void NfmMatchDetailsFree(NfmMatchDetails* pDetails);
NMATCH_API NResult NfmMatchDetailsSerialize(const NfmMatchDetails* pDetails, void** ppBuffer,
                                            NSizeType* pSize);
NMATCH_API NResult NfmMatchDetailsSerializeToStream(const NfmMatchDetails* pDetails,
                                                    HNStream hStream);
NMATCH_API NResult NfmMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                              NfmMatchDetails** ppDetails);
NMATCH_API NResult NfmMatchDetailsDeserializeFromStream(HNStream hStream,
                                                        NfmMatchDetails** ppDetails);
