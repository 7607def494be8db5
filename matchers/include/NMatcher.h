// The multi-modal matcher (NMatcher, prefix NM): compares multi-modal
// templates ("NT") with one template matcher per modality and fuses their
// scores. The template matchers are reached for configuration as parts:
// 10 + k is part k of the finger template matcher, 20 + k of the face, 30 + k
// of the iris and 40 + k of the palm template matcher (k 0 or 1); the
// template matchers' own MatchingThreshold is held at 0 (read-only).
#pragma once

#include "NesMatcher.h"
#include "NfsMatcher.h"
#include "NlsMatcher.h"

typedef HNObject HNMatcher;

// Parameter ids. Each id's comment gives the type of its value, the range a
// new value must keep to (bounds included) and the default; NParameters.h
// shows how to read and set one.
//
// The score is the sum of the modalities' template scores, the face score
// mapped as max(0, (score - FacesB) x FacesK) rounded, weighed by a factor
// of the probe's modalities and averaged over their number: 1000 for one
// modality; with one of faces and irises 1000, 1430, 1370, 1320, 1320, 1260,
// 1260, 1260, 1260, 1250, 1250 by the probe's finger record count (0 to 10
// or more); with both 1520, 1900, 1800, 1740, 1740, 1680, 1680, 1680, 1680,
// 1650, 1650. Fingers with palms and neither faces nor irises have no row
// of their own: they are weighed 1000. FusionType SelectByFaceThenFuse
// scores 0 whenever the face score is below FacesMatchingThreshold.
#define NM_PARAMETER_FUSION_TYPE 200  // NInt, default 0
#define NM_PARAMETER_FACES_MATCHING_THRESHOLD 210  // double 0..1, default 0.6
#define NM_PARAMETER_FACES_B 211  // double 0..1, default 0.55
#define NM_PARAMETER_FACES_K 212  // double 0.., default 400
#define NM_PARAMETER_MATCHING_THRESHOLD 100  // NInt 0.., default 48

// Named values of FusionType.
#define NM_FUSION_TYPE_FUSE_ALWAYS 0
#define NM_FUSION_TYPE_SELECT_BY_FACE_THEN_FUSE 1

// Parts.
#define NM_PART_FINGERS 10
#define NM_PART_FINGERS_NFM 11
#define NM_PART_FACES 20
#define NM_PART_FACES_NLM 21
#define NM_PART_IRISES 30
#define NM_PART_IRISES_NEM 31
#define NM_PART_PALMS 40
#define NM_PART_PALMS_NFM 41

// One nested record per modality of the probe; NULL for the others.
typedef struct NMMatchDetails_ {
  NInt Score;
  // IsPalm 0.
  NfsmMatchDetails* Fingers;
  NlsmMatchDetails* Faces;
  NesmMatchDetails* Irises;
  // IsPalm 1.
  NfsmMatchDetails* Palms;
} NMMatchDetails;

NMATCH_API HNType NMatcherTypeOf(void);
NMATCH_API NResult NMCreate(HNMatcher* pHMatcher);
NMATCH_API NResult NMVerify(HNMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                            const void* pGallery, NSizeType gallerySize, NMMatchDetails** ppDetails,
                            NInt* pScore);
NMATCH_API NResult NMIdentifyStart(HNMatcher hMatcher, const void* pProbe, NSizeType probeSize,
                                   NMMatchDetails** ppDetails);
NMATCH_API NResult NMIdentifyNext(HNMatcher hMatcher, const void* pGallery, NSizeType gallerySize,
                                  NMMatchDetails* pDetails, NInt* pScore);
NMATCH_API NResult NMIdentifyEnd(HNMatcher hMatcher);

// Stored form version 3; versions 1 to 3 are read.
NMATCH_API void NMMatchDetailsFree(NMMatchDetails* pDetails);
NMATCH_API NResult NMMatchDetailsSerialize(const NMMatchDetails* pDetails, void** ppBuffer,
                                           NSizeType* pSize);
NMATCH_API NResult NMMatchDetailsSerializeToStream(const NMMatchDetails* pDetails,
                                                   HNStream hStream);
NMATCH_API NResult NMMatchDetailsDeserialize(const void* pBuffer, NSizeType bufferSize,
                                             NMMatchDetails** ppDetails);
NMATCH_API NResult NMMatchDetailsDeserializeFromStream(HNStream hStream,
                                                       NMMatchDetails** ppDetails);
