// The iris record matcher (NEMatcher, prefix Nem) and its match details.
#pragma once

#include "NMatchersDefs.h"

typedef HNObject HNEMatcher;

// Parameter ids.
#define NEM_PARAMETER_NORMALIZATION 10200
#define NEM_PARAMETER_NORMALIZATION_USE 10201
#define NEM_PARAMETER_MATCHING_THRESHOLD 10000
#define NEM_PARAMETER_MATCH_WITH_IRIVO20_RECORDS 10300
#define NEM_PARAMETER_MATCHING_SPEED 10001
// Even values from 2 to 126 (a value is kept as its half); above 128 is
// refused.
#define NEM_PARAMETER_MAXIMAL_ROTATION 10002

typedef struct NemMatchDetails_ {
  NInt Score;
} NemMatchDetails;

NMATCH_API HNType NEMatcherTypeOf(void);
NMATCH_API NResult NemCreate(HNEMatcher* pHMatcher);
NMATCH_API NResult NemVerify(HNEMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                             const void* pGallery, NSizeType gallerySize,
                             NemMatchDetails** ppDetails, NInt* pScore);
NMATCH_API NResult NemIdentifyStart(HNEMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                                    NemMatchDetails** ppDetails);
NMATCH_API NResult NemIdentifyNext(HNEMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                                   NemMatchDetails* pDetails, NInt* pScore);
NMATCH_API NResult NemIdentifyEnd(HNEMatcher hMatcher);

// Stored form version 1.
NMATCH_API void NemMatchDetailsFree(NemMatchDetails* pDetails);
NMATCH_API NResult NemMatchDetailsSerialize(const NemMatchDetails* pDetails, void** ppBuffer,
                                            NSizeType* pSize);
NMATCH_API NResult NemMatchDetailsSerializeToStream(const NemMatchDetails* pDetails,
                                                    HNStream hStream);
NMATCH_API NResult NemMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                              NemMatchDetails** ppDetails);
NMATCH_API NResult NemMatchDetailsDeserializeFromStream(HNStream hStream,
                                                        NemMatchDetails** ppDetails);
