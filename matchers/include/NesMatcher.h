// The iris template matcher (NesMatcher, prefix Nesm): compares iris
// templates ("NET", or a single "NER" record) with one NEMatcher per probe
// record, reached for configuration as part 1.
#pragma once

#include "NEMatcher.h"

typedef HNObject HNesMatcher;

// Parameter ids. Each id's comment gives the type of its value, the range a
// new value must keep to (bounds included) and the default; NParameters.h
// shows how to read and set one.
//
// A score below the threshold is answered as 0; 0 keeps every score.
#define NESM_PARAMETER_MATCHING_THRESHOLD 100  // NInt 0.., default 48
#define NESM_PARAMETER_MIN_MATCHED_IRIS_COUNT 201  // NInt 1..255, default 255
#define NESM_PARAMETER_MIN_MATCHED_IRIS_COUNT_THRESHOLD 202  // NInt 0.., default 24

// The best gallery record for one probe record.
typedef struct NesmRecordMatch_ {
  NInt Score;
  // -1 when no gallery record matched.
  NInt GalleryIndex;
  // Owned; NULL when not recorded.
  NemMatchDetails* Details;
} NesmRecordMatch;

typedef struct NesmMatchDetails_ {
  NInt Score;
  // One item per probe record, 0 to 255.
  NInt Count;
  NesmRecordMatch* Items;
} NesmMatchDetails;

NMATCH_API HNType NesMatcherTypeOf(void);
NMATCH_API NResult NesmCreate(HNesMatcher* pHMatcher);
NMATCH_API NResult NesmVerify(HNesMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                              const void* pGallery, NSizeType gallerySize,
                              NesmMatchDetails** ppDetails, NInt* pScore);
NMATCH_API NResult NesmIdentifyStart(HNesMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                                     NesmMatchDetails** ppDetails);
NMATCH_API NResult NesmIdentifyNext(HNesMatcher hMatcher, const void* pGallery,
                                    NSizeType gallerySize, NesmMatchDetails* pDetails,
                                    NInt* pScore);
NMATCH_API NResult NesmIdentifyEnd(HNesMatcher hMatcher);

// Stored form version 1.
NMATCH_API void NesmMatchDetailsFree(NesmMatchDetails* pDetails);
NMATCH_API NResult NesmMatchDetailsSerialize(const NesmMatchDetails* pDetails, void** ppBuffer,
                                             NSizeType* pSize);
NMATCH_API NResult NesmMatchDetailsSerializeToStream(const NesmMatchDetails* pDetails,
                                                     HNStream hStream);
NMATCH_API NResult NesmMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                               NesmMatchDetails** ppDetails);
NMATCH_API NResult NesmMatchDetailsDeserializeFromStream(HNStream hStream,
                                                         NesmMatchDetails** ppDetails);
