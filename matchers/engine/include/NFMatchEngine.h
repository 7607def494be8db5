// The finger matcher as a library that compiles in its own copy of the
// engine reaches it: the fingerprint extractor matches a new record against
// itself and aligns records for generalisation with it. None of these names
// is exported from any library; they are the bodies behind NfmCreateEx,
// NfmIsPalm, NfmIdentifyStart, NfmIdentifyNext, NfmIdentifyEnd and NfmMatchDetailsFree,
// without clearing the caller's error record, and the self-match that the
// exports do not offer.
#pragma once

#include "NFMatcher.h"

#ifdef __cplusplus
extern "C" {
#endif

NResult NfmEngineCreate(NBool isPalm, HNFMatcher* pHMatcher);
NResult NfmEngineIsPalm(HNFMatcher hMatcher, NBool* pValue);
NResult NfmEngineIdentifyStart(HNFMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                               NfmMatchDetails** ppDetails);
NResult NfmEngineIdentifyNext(HNFMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                              NfmMatchDetails* pDetails, NInt* pScore);
NResult NfmEngineIdentifyEnd(HNFMatcher hMatcher);
void NfmEngineMatchDetailsFree(NfmMatchDetails* pDetails);

// Loads one stored record as probe and gallery, gives its SubRecordMask and
// hands out details with room for the pairs of every subrecord; -7 while an
// identification runs.
NResult NfmEngineSelfMatchStart(HNFMatcher hMatcher, const void* pRecord, NSizeType recordSize,
                                NInt maximalRotation, NInt* pSubRecordMask,
                                NfmMatchDetails** ppDetails);
// Compares subrecord probeKind of the loaded record with its subrecord
// galleryKind (places NFM_SUBRECORD_PRIMARY to NFM_SUBRECORD_LIGHT_INVERTED)
// and writes the block of probeKind in the details that the start handed out.
NResult NfmEngineSelfMatchCompare(HNFMatcher hMatcher, NInt probeKind, NInt galleryKind,
                                  NfmMatchDetails* pDetails);

#ifdef __cplusplus
}
#endif
