// The finger and palm record matcher (NFMatcher, prefix Nfm) and its match
// details. A matcher is a finger or a palm matcher for its whole life; it
// compares stored finger records (or palm records) only.
//
// A score is an NInt from 0 up: the more minutiae of the two prints that
// pair up with their neighbourhoods, the higher; pairs of one finger
// commonly score in the hundreds, pairs of different fingers rarely reach
// the default threshold of 48, below which the score is answered as 0. The
// README's "Matching" section gives the false-accept rates measured.
#pragma once

#include "NMatchersDefs.h"

typedef HNObject HNFMatcher;

// Parameter ids. They are a contract with the fingerprint extractor, whose
// self-matching sets them on its own copy of this matcher. Each id's comment
// gives the type of its value, the range a new value must keep to (bounds
// included) and the default; NParameters.h shows how to read and set one.
// Groups hold no value. After "palm" comes what differs for a palm matcher.
#define NFM_PARAMETER_ENABLE_BLOCKED_PARAMS 1  // NBool, default 0
// A score below it is answered as 0; 0 keeps every score.
#define NFM_PARAMETER_MATCHING_THRESHOLD 200  // NInt 0.., default 48
// In 1/256 of a turn, at most 128; 128 means no limit.
#define NFM_PARAMETER_MAXIMAL_ROTATION 201  // NByte ..128, default 128
// N_MATCHING_SPEED_LOW, _MEDIUM or _HIGH; High is taken as Medium unless
// EnableBlockedParams is set. Setting it derives UseFourNeighbors,
// MatchMinutiaeWithSameTypeOnly, K and the three ridge-count factors.
#define NFM_PARAMETER_MATCHING_SPEED 220  // NInt, default 0
// The scanner mode (values 0 to 2100 of the scanner table). Setting it
// restores the seven neighbourhood and pairing tolerances and derives K.
#define NFM_PARAMETER_MODE 1000  // NUInt, default 0
// Per speed: the factors that become Params.*RidgeCountsK and Params.K.
#define NFM_PARAMETER_LOW_SPEED_NONE_RIDGE_COUNTS_K 511  // NInt 0.., default 887
#define NFM_PARAMETER_LOW_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K 512  // NInt 0.., default 962
#define NFM_PARAMETER_LOW_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K 513  // NInt 0.., default 1050
#define NFM_PARAMETER_MEDIUM_SPEED_NONE_RIDGE_COUNTS_K 521  // NInt 0.., default 847
#define NFM_PARAMETER_MEDIUM_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K 522  // NInt 0.., default 944
#define NFM_PARAMETER_MEDIUM_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K 523  // NInt 0.., default 1080
#define NFM_PARAMETER_HIGH_SPEED_NONE_RIDGE_COUNTS_K 531  // NInt 0.., default 929
#define NFM_PARAMETER_HIGH_SPEED_FOUR_NEIGHBORS_RIDGE_COUNTS_K 532  // NInt 0.., default 1063
#define NFM_PARAMETER_HIGH_SPEED_EIGHT_NEIGHBORS_RIDGE_COUNTS_K 533  // NInt 0.., default 1090
#define NFM_PARAMETER_LOW_SPEED_K 591  // NInt 0.., default 1000
#define NFM_PARAMETER_MEDIUM_SPEED_K 592  // NInt 0.., default 1200
#define NFM_PARAMETER_HIGH_SPEED_K 593  // NInt 0.., default 1000
// The engine settings, group "Params".
#define NFM_PARAMETER_PARAMS 20000  // group
#define NFM_PARAMETER_PARAMS_USE_OLD 20001  // NBool, default 0
#define NFM_PARAMETER_PARAMS_USE_PRO 20002  // NBool, default 1
#define NFM_PARAMETER_PARAMS_USE_ASM 20003  // NBool, default 1
#define NFM_PARAMETER_PARAMS_USE_MINUTIAE_PARTS 20010  // NBool, default 0
// Must be above 0 when UseMinutiaeParts is on (IdentifyStart refuses 0).
#define NFM_PARAMETER_PARAMS_MINUTIAE_PART_RADIUS 20011  // NInt 0.., default 0
#define NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_DIST_DIFF 20201  // NInt 0.., default 15
#define NFM_PARAMETER_PARAMS_MAX_NEIGHBOR_ANGLE_DIFF 20202  // NByte, default 11
// At least 1.
#define NFM_PARAMETER_PARAMS_MINUTIA_CURVATURE_DIFF_MAX 20203  // NByte 1.., default 30
// At least 1.
#define NFM_PARAMETER_PARAMS_MINUTIA_G_DIFF_MAX 20204  // NByte 1.., default 40
#define NFM_PARAMETER_PARAMS_NEIGHBOR_MINUTIA_TYPE_K 20205  // NInt 0.., default 1126
#define NFM_PARAMETER_PARAMS_MAX_DIST_DIFF 20302  // NInt 0.., default 14
#define NFM_PARAMETER_PARAMS_MAX_ANGLE_DIFF 20303  // NByte, default 13
// The id is declared twice in the group: first for Params.K, then for
// Params.NoSubRecordQualitiesK. A get or set by id reaches Params.K, the
// first declaration; NoSubRecordQualitiesK (default 1220) keeps its own
// value, which reset and copy look after, but cannot be addressed by id.
#define NFM_PARAMETER_PARAMS_K 20401  // NInt 0.., default 200; palm default 1000
#define NFM_PARAMETER_PARAMS_USE_FOUR_NEIGHBORS 29001  // NBool, default 0
#define NFM_PARAMETER_PARAMS_MATCH_MINUTIAE_WITH_SAME_TYPE_ONLY 29011  // NBool, default 0
#define NFM_PARAMETER_PARAMS_USE_CURVATURES 29012  // NBool, default 1
#define NFM_PARAMETER_PARAMS_USE_GS 29013  // NBool, default 1
#define NFM_PARAMETER_PARAMS_USE_NEIGHBOR_RIDGE_COUNTS 29021  // NBool, default 1
#define NFM_PARAMETER_PARAMS_USE_SUB_RECORD_QUALITIES 29101  // NBool, default 1
#define NFM_PARAMETER_PARAMS_USE_EER_GAIN 29105  // NBool, default 0
#define NFM_PARAMETER_PARAMS_EER_GAIN_WEIGHT 29106  // NInt 0.., default 10
#define NFM_PARAMETER_PARAMS_USE_QUALITY 29110  // NBool, default 0
#define NFM_PARAMETER_PARAMS_QUALITY_K 29111  // NInt 0.., default 1000
#define NFM_PARAMETER_PARAMS_USE_SUB_RECORD 25100  // NBool, default 1
// A set of NFM_USED_SUB_RECORDS_* bits.
#define NFM_PARAMETER_PARAMS_USED_SUB_RECORDS 25101  // NInt, default 31
#define NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MIN_SCORE 25151  // NInt, default 20
#define NFM_PARAMETER_PARAMS_SUB_RECORD_USE_MAX_SCORE 25152  // NInt, default 200
#define NFM_PARAMETER_PARAMS_SUB_RECORD_WEIGHT 25110  // NInt 0.., default 1
#define NFM_PARAMETER_PARAMS_INVERTED_SUB_RECORD_WEIGHT 25111  // NInt 0.., default 1
#define NFM_PARAMETER_PARAMS_NOT_FILTERED_SUB_RECORD_WEIGHT 25112  // NInt 0.., default 1
#define NFM_PARAMETER_PARAMS_NOT_FILTERED_INVERTED_SUB_RECORD_WEIGHT 25113  // NInt 0.., default 1
#define NFM_PARAMETER_PARAMS_LIGHT_SUB_RECORD_WEIGHT 25114  // NInt 0.., default 1
#define NFM_PARAMETER_PARAMS_LIGHT_INVERTED_SUB_RECORD_WEIGHT 25115  // NInt 0.., default 1
#define NFM_PARAMETER_PARAMS_NORMALIZE_SCORE 20400  // NBool, default 1
#define NFM_PARAMETER_PARAMS_NONE_RIDGE_COUNTS_K 20411  // NInt 0.., default 887
#define NFM_PARAMETER_PARAMS_FOUR_NEIGHBORS_RIDGE_COUNTS_K 20412  // NInt 0.., default 962
#define NFM_PARAMETER_PARAMS_EIGHT_NEIGHBORS_RIDGE_COUNTS_K 20413  // NInt 0.., default 1050
#define NFM_PARAMETER_PARAMS_SMALL_K 20421  // NInt 0.., default 1000
#define NFM_PARAMETER_PARAMS_LARGE_K 20422  // NInt 0.., default 1500
#define NFM_PARAMETER_PARAMS_LIGHT_SMALL_K 20431  // NInt 0.., default 1000
#define NFM_PARAMETER_PARAMS_LIGHT_LARGE_K 20432  // NInt 0.., default 1500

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
