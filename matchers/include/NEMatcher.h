// The iris record matcher (NEMatcher, prefix Nem) and its match details.
//
// A score is an NInt from 0 up: the more of the two iris codes agree, the
// higher (an image against itself scores 3235); pairs of different eyes
// rarely reach the default threshold of 48, below which the score is
// answered as 0. The README's "Matching" section gives the false-accept
// rates measured.
#pragma once

#include "NMatchersDefs.h"

typedef HNObject HNEMatcher;

// Parameter ids. Each id's comment gives the type of its value, the range a new
// value must keep to (bounds included) and the default; NParameters.h shows how
// to read and set one. Groups hold no value.
#define NEM_PARAMETER_NORMALIZATION 10200  // group
#define NEM_PARAMETER_NORMALIZATION_USE 10201  // NBool, default 1
// A score below it is answered as 0; 0 keeps every score.
#define NEM_PARAMETER_MATCHING_THRESHOLD 10000  // NInt 0.., default 48
#define NEM_PARAMETER_MATCH_WITH_IRIVO20_RECORDS 10300  // NBool, default 0
// N_MATCHING_SPEED_LOW, _MEDIUM or _HIGH.
#define NEM_PARAMETER_MATCHING_SPEED 10001  // NInt, default 0
// Even values from 2 to 126 (a value is kept as its half); above 128 is
// refused.
#define NEM_PARAMETER_MAXIMAL_ROTATION 10002  // NByte ..128, default 10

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
