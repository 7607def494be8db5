// The finger and palm template matcher (NfsMatcher, prefix Nfsm): compares
// finger templates ("NFT") or palm templates ("NPT") record by record with
// one NFMatcher per probe record, reached for configuration as part 1.
#pragma once

#include "NFMatcher.h"

typedef HNObject HNfsMatcher;

// Parameter ids. Each id's comment gives the type of its value, the range a
// new value must keep to (bounds included) and the default; NParameters.h
// shows how to read and set one.
//
// A score below the threshold is answered as 0; 0 keeps every score.
#define NFSM_PARAMETER_MATCHING_THRESHOLD 100  // NInt 0.., default 48
#define NFSM_PARAMETER_MIN_MATCHED_FINGER_COUNT 201  // NInt 1..255, default 255
#define NFSM_PARAMETER_MIN_MATCHED_FINGER_COUNT_THRESHOLD 202  // NInt 0.., default 24

// The best gallery record for one probe record.
typedef struct NfsmRecordMatch_ {
  NInt Score;
  // -1 when no gallery record matched.
  NInt GalleryIndex;
  // Owned; NULL when not recorded.
  NfmMatchDetails* Details;
} NfsmRecordMatch;

typedef struct NfsmMatchDetails_ {
  NBool IsPalm;
  NInt Score;
  // One item per probe record, 0 to 255.
  NInt Count;
  NfsmRecordMatch* Items;
} NfsmMatchDetails;

NMATCH_API HNType NfsMatcherTypeOf(void);
NMATCH_API NResult NfsmCreate(HNfsMatcher* pHMatcher);
NMATCH_API NResult NfsmCreateEx(NBool isPalm, HNfsMatcher* pHMatcher);
NMATCH_API NResult NfsmIsPalm(HNfsMatcher hMatcher, NBool* pValue);
NMATCH_API NResult NfsmVerify(HNfsMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                              const void* pGallery, NSizeType gallerySize,
                              NfsmMatchDetails** ppDetails, NInt* pScore);
NMATCH_API NResult NfsmIdentifyStart(HNfsMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                                     NfsmMatchDetails** ppDetails);
NMATCH_API NResult NfsmIdentifyNext(HNfsMatcher hMatcher, const void* pGallery,
                                    NSizeType gallerySize, NfsmMatchDetails* pDetails,
                                    NInt* pScore);
NMATCH_API NResult NfsmIdentifyEnd(HNfsMatcher hMatcher);

// Stored form version 2; versions 1 and 2 are read.
NMATCH_API void NfsmMatchDetailsFree(NfsmMatchDetails* pDetails);
NMATCH_API NResult NfsmMatchDetailsSerialize(const NfsmMatchDetails* pDetails, void** ppBuffer,
                                             NSizeType* pSize);
NMATCH_API NResult NfsmMatchDetailsSerializeToStream(const NfsmMatchDetails* pDetails,
                                                     HNStream hStream);
NMATCH_API NResult NfsmMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                               NfsmMatchDetails** ppDetails);
NMATCH_API NResult NfsmMatchDetailsDeserializeFromStream(HNStream hStream,
                                                         NfsmMatchDetails** ppDetails);
