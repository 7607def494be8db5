// Multi-modal templates: at most one finger, one face, one iris and one palm
// template, stored as "NT" 1.0: a 10-byte header, then the stored forms of
// the parts present in the order finger, face, iris, palm. Wherever a stored
// multi-modal template is read, a bare stored template or record of any kind
// counts as a multi-modal template holding that one part.
#pragma once

#include "NETemplate.h"
#include "NFTemplate.h"
#include "NLTemplate.h"
#include "NRecordsDefs.h"

typedef HNObject HNTemplate;

// What a read found: the "NT" header (zeros for a bare part or record) and,
// for each part read, its template info, allocated by the library (NULL for
// the parts absent) and released by NTemplateInfoDispose.
typedef struct NTemplateInfo_ {
  NByte Major;
  NByte Minor;
  NUInt Size;
  NByte HeaderSize;
  NFTemplateInfo* FingersInfo;
  NLTemplateInfo* FacesInfo;
  NETemplateInfo* IrisesInfo;
  NFTemplateInfo* PalmsInfo;
} NTemplateInfo;

NREC_API HNType NTemplateTypeOf(void);
NREC_API NResult NTemplateCreate(HNTemplate* pHTemplate);
NREC_API NResult NTemplateCreateEx(NUInt flags, HNTemplate* pHTemplate);
NREC_API NResult NTemplateCreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                           NTemplateInfo* pInfo, HNTemplate* pHTemplate);
NREC_API NResult NTemplateCheck(const void* pBuffer, NSizeType bufferSize);

// The parts: the handles given out are borrowed from the multi-modal
// template; a Get gives NULL for an absent part. Adding to a filled slot, or
// a palm template as fingers or a finger template as palms, is refused and
// leaves the multi-modal template unchanged.
NREC_API NResult NTemplateGetFingers(HNTemplate hTemplate, HNFTemplate* pValue);
NREC_API NResult NTemplateAddFingers(HNTemplate hTemplate, HNFTemplate* pHFingers);
NREC_API NResult NTemplateAddFingersEx(HNTemplate hTemplate, NUInt flags, HNFTemplate* pHFingers);
NREC_API NResult NTemplateAddFingersFromMemory(HNTemplate hTemplate, const void* pBuffer,
                                               NSizeType bufferSize, NUInt flags,
                                               HNFTemplate* pHFingers);
NREC_API NResult NTemplateAddFingersCopy(HNTemplate hTemplate, HNFTemplate hSrcFingers,
                                         HNFTemplate* pHFingers);
NREC_API NResult NTemplateRemoveFingers(HNTemplate hTemplate);
NREC_API NResult NTemplateGetFaces(HNTemplate hTemplate, HNLTemplate* pValue);
NREC_API NResult NTemplateAddFaces(HNTemplate hTemplate, HNLTemplate* pHFaces);
NREC_API NResult NTemplateAddFacesEx(HNTemplate hTemplate, NUInt flags, HNLTemplate* pHFaces);
NREC_API NResult NTemplateAddFacesFromMemory(HNTemplate hTemplate, const void* pBuffer,
                                             NSizeType bufferSize, NUInt flags,
                                             HNLTemplate* pHFaces);
NREC_API NResult NTemplateAddFacesCopy(HNTemplate hTemplate, HNLTemplate hSrcFaces,
                                       HNLTemplate* pHFaces);
NREC_API NResult NTemplateRemoveFaces(HNTemplate hTemplate);
NREC_API NResult NTemplateGetIrises(HNTemplate hTemplate, HNETemplate* pValue);
NREC_API NResult NTemplateAddIrises(HNTemplate hTemplate, HNETemplate* pHIrises);
NREC_API NResult NTemplateAddIrisesEx(HNTemplate hTemplate, NUInt flags, HNETemplate* pHIrises);
NREC_API NResult NTemplateAddIrisesFromMemory(HNTemplate hTemplate, const void* pBuffer,
                                              NSizeType bufferSize, NUInt flags,
                                              HNETemplate* pHIrises);
NREC_API NResult NTemplateAddIrisesCopy(HNTemplate hTemplate, HNETemplate hSrcIrises,
                                        HNETemplate* pHIrises);
NREC_API NResult NTemplateRemoveIrises(HNTemplate hTemplate);
NREC_API NResult NTemplateGetPalms(HNTemplate hTemplate, HNFTemplate* pValue);
NREC_API NResult NTemplateAddPalms(HNTemplate hTemplate, HNFTemplate* pHPalms);
NREC_API NResult NTemplateAddPalmsEx(HNTemplate hTemplate, NUInt flags, HNFTemplate* pHPalms);
NREC_API NResult NTemplateAddPalmsFromMemory(HNTemplate hTemplate, const void* pBuffer,
                                             NSizeType bufferSize, NUInt flags,
                                             HNFTemplate* pHPalms);
NREC_API NResult NTemplateAddPalmsCopy(HNTemplate hTemplate, HNFTemplate hSrcPalms,
                                       HNFTemplate* pHPalms);
NREC_API NResult NTemplateRemovePalms(HNTemplate hTemplate);
NREC_API NResult NTemplateClear(HNTemplate hTemplate);
NREC_API NResult NTemplateClone(HNTemplate hTemplate, HNTemplate* pHClonedTemplate);
NREC_API NResult NTemplateGetSize(HNTemplate hTemplate, NUInt flags, NSizeType* pSize);
// With pBuffer NULL and bufferSize 0, only stores the size in pSize.
NREC_API NResult NTemplateSaveToMemory(HNTemplate hTemplate, void* pBuffer, NSizeType bufferSize,
                                       NUInt flags, NSizeType* pSize);

// The stored form on raw buffers, without objects. A part size of 0 means
// the part is absent.
NREC_API NResult NTemplateCalculateSize(NSizeType fingersTemplateSize, NSizeType facesTemplateSize,
                                        NSizeType irisesTemplateSize, NSizeType palmsTemplateSize,
                                        NSizeType* pSize);
// The parts may lie anywhere, in pBuffer too (in their stored order): each is
// moved to its place.
NREC_API NResult NTemplatePack(const void* pFingersTemplate, NSizeType fingersTemplateSize,
                               const void* pFacesTemplate, NSizeType facesTemplateSize,
                               const void* pIrisesTemplate, NSizeType irisesTemplateSize,
                               const void* pPalmsTemplate, NSizeType palmsTemplateSize,
                               void* pBuffer, NSizeType bufferSize, NSizeType* pSize);
// Every output may be NULL; the part outputs receive a pointer into pBuffer
// and the part's stored size, or NULL and 0 for an absent part. Parts of an
// unknown kind are skipped. Keeps the thread's error record when it
// succeeds.
NREC_API NResult NTemplateUnpack(const void* pBuffer, NSizeType bufferSize, NByte* pMajor,
                                 NByte* pMinor, NSizeType* pSize, NByte* pHeaderSize,
                                 const void** ppFingersTemplate, NSizeType* pFingersTemplateSize,
                                 const void** ppFacesTemplate, NSizeType* pFacesTemplateSize,
                                 const void** ppIrisesTemplate, NSizeType* pIrisesTemplateSize,
                                 const void** ppPalmsTemplate, NSizeType* pPalmsTemplateSize);
NREC_API void NTemplateInfoDispose(NTemplateInfo* pInfo);
