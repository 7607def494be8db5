// The finger and palm record matcher (NFMatcher, prefix Nfm) and its match
// details. A matcher is a finger or a palm matcher for its whole life; it
// compares stored finger records (or palm records) only.
#pragma once

#include "NMatchersDefs.h"

typedef HNObject HNFMatcher;

// Parameter ids.
#define NFM_PARAMETER_MATCHING_THRESHOLD 200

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
