// The face record matcher (NLMatcher, prefix Nlm). It keeps no match
// details (the face template matcher does).
//
// A score is a double from 0 to 1. The matcher counts the share of equal
// bits of the two faces' codes (about half for two strangers) and, with
// Normalization.Use, maps ScoreLow..ScoreHigh of that share onto 0..1: a
// share at or above ScoreHigh scores 1, which two good photos of one person
// often reach, so such candidates tie at 1. A higher ScoreHigh, or
// Normalization.Use 0 (the share itself), keeps them apart.
#pragma once

#include "NMatchersDefs.h"

typedef HNObject HNLMatcher;

// Parameter ids. Each id's comment gives the type of its value, the range a new
// value must keep to (bounds included) and the default; NParameters.h shows how
// to read and set one. Groups hold no value.
#define NLM_PARAMETER_LIMIT_PROBE_SUBRECORD_COUNT_TO 10101  // NInt, default 2147483647
#define NLM_PARAMETER_LIMIT_GALLERY_SUBRECORD_COUNT_TO 10102  // NInt, default 2147483647
#define NLM_PARAMETER_NORMALIZATION 10200  // group
#define NLM_PARAMETER_NORMALIZATION_USE 10201  // NBool, default 1
// ScoreLow stays below ScoreHigh: a value that would reach the other is
// moved one step of 2^-52 short of it.
#define NLM_PARAMETER_NORMALIZATION_SCORE_LOW 10202  // double 0..1, default 0.4
#define NLM_PARAMETER_NORMALIZATION_SCORE_HIGH 10203  // double 0..1, default 0.6
// A score below it is answered as 0; 0 keeps every score.
#define NLM_PARAMETER_MATCHING_THRESHOLD 10000  // double 0..1, default 0.65
// N_MATCHING_SPEED_LOW or _HIGH.
#define NLM_PARAMETER_MATCHING_SPEED 10001  // NInt, default 0

NMATCH_API HNType NLMatcherTypeOf(void);
NMATCH_API NResult NlmCreate(HNLMatcher* pHMatcher);
NMATCH_API NResult NlmVerify(HNLMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                             const void* pGallery, NSizeType gallerySize, double* pScore);
NMATCH_API NResult NlmIdentifyStart(HNLMatcher hMatcher, const void* pProbe, NSizeType probeSize);
NMATCH_API NResult NlmIdentifyNext(HNLMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                                   double* pScore);
NMATCH_API NResult NlmIdentifyEnd(HNLMatcher hMatcher);
