// The face template matcher (NlsMatcher, prefix Nlsm): compares face
// templates ("NLT") with one NLMatcher per probe record, reached for
// configuration as part 1. Scores are doubles from 0 to 1, the best of the
// record pairs' scores (NLMatcher.h says what they mean).
#pragma once

#include "NLMatcher.h"

typedef HNObject HNlsMatcher;

// Parameter ids. Each id's comment gives the type of its value, the range a
// new value must keep to (bounds included) and the default; NParameters.h
// shows how to read and set one.
//
// A score below the threshold is answered as 0; 0 keeps every score.
#define NLSM_PARAMETER_MATCHING_THRESHOLD 100  // double 0..1, default 0.625

// The best gallery record for one probe record.
typedef struct NlsmRecordMatch_ {
  double Score;
  // -1 when no gallery record matched.
  NInt GalleryIndex;
} NlsmRecordMatch;

typedef struct NlsmMatchDetails_ {
  double Score;
  // The probe record with the best score; -1 when the score is below 2^-52.
  NInt ProbeIndex;
  // One item per probe record, 0 to 255.
  NInt Count;
  NlsmRecordMatch* Items;
} NlsmMatchDetails;

NMATCH_API HNType NlsMatcherTypeOf(void);
NMATCH_API NResult NlsmCreate(HNlsMatcher* pHMatcher);
NMATCH_API NResult NlsmVerify(HNlsMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                              const void* pGallery, NSizeType gallerySize,
                              NlsmMatchDetails** ppDetails, double* pScore);
NMATCH_API NResult NlsmIdentifyStart(HNlsMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                                     NlsmMatchDetails** ppDetails);
NMATCH_API NResult NlsmIdentifyNext(HNlsMatcher hMatcher, const void* pGallery,
                                    NSizeType gallerySize, NlsmMatchDetails* pDetails,
                                    double* pScore);
NMATCH_API NResult NlsmIdentifyEnd(HNlsMatcher hMatcher);

// Stored form version 1.
NMATCH_API void NlsmMatchDetailsFree(NlsmMatchDetails* pDetails);
NMATCH_API NResult NlsmMatchDetailsSerialize(const NlsmMatchDetails* pDetails, void** ppBuffer,
                                             NSizeType* pSize);
NMATCH_API NResult NlsmMatchDetailsSerializeToStream(const NlsmMatchDetails* pDetails,
                                                     HNStream hStream);
NMATCH_API NResult NlsmMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                               NlsmMatchDetails** ppDetails);
NMATCH_API NResult NlsmMatchDetailsDeserializeFromStream(HNStream hStream,
                                                         NlsmMatchDetails** ppDetails);
