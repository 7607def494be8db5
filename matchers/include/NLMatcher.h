// The face record matcher (NLMatcher, prefix Nlm). Its scores are doubles
// from 0 to 1; it keeps no match details (the face template matcher does).
#pragma once

#include "NMatchersDefs.h"

typedef HNObject HNLMatcher;

// Parameter ids.
#define NLM_PARAMETER_LIMIT_PROBE_SUBRECORD_COUNT_TO 10101
#define NLM_PARAMETER_LIMIT_GALLERY_SUBRECORD_COUNT_TO 10102
#define NLM_PARAMETER_NORMALIZATION 10200
#define NLM_PARAMETER_NORMALIZATION_USE 10201
// ScoreLow stays below ScoreHigh: a value that would reach the other is
// moved one step of 2^-52 short of it.
#define NLM_PARAMETER_NORMALIZATION_SCORE_LOW 10202
#define NLM_PARAMETER_NORMALIZATION_SCORE_HIGH 10203
#define NLM_PARAMETER_MATCHING_THRESHOLD 10000
#define NLM_PARAMETER_MATCHING_SPEED 10001

NMATCH_API HNType NLMatcherTypeOf(void);
NMATCH_API NResult NlmCreate(HNLMatcher* pHMatcher);
NMATCH_API NResult NlmVerify(HNLMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                             const void* pGallery, NSizeType gallerySize, double* pScore);
NMATCH_API NResult NlmIdentifyStart(HNLMatcher hMatcher, const void* pProbe, NSizeType probeSize);
NMATCH_API NResult NlmIdentifyNext(HNLMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                                   double* pScore);
NMATCH_API NResult NlmIdentifyEnd(HNLMatcher hMatcher);
