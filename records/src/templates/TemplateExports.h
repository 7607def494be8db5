// The exports that every one-modality template kind has, defined once for
// all kinds: NREC_TEMPLATE_EXPORTS(NLTemplate, FaceTemplateKind) defines
// NLTemplateTypeOf, NLTemplateCreate, NLTemplateSaveToMemory and the others
// over TemplateObject<FaceTemplateKind>. The kind's AddRecord, whose
// arguments differ between kinds, is written beside the kind.
//
// NREC_TEMPLATE_OBJECT_EXPORTS defines the part that the finger template
// shares; its create and container exports take a palm flag besides.
//
// Every export clears the thread's error record first, except Unpack, which
// keeps it when it succeeds.
#pragma once

#include "NErrors.h"
#include "common/ObjectType.h"
#include "templates/TemplateContainer.h"
#include "templates/TemplateObject.h"

#define NREC_TEMPLATE_OBJECT_EXPORTS(Prefix, Kind)                                             \
  HNType Prefix##TypeOf(void) {                                                                \
    static constexpr NType kType = ::nrec::ObjectType(u"" #Prefix, sizeof(Kind::Object),       \
                                                      ::nrec::TemplateObject<Kind>::Dispose);  \
    return &kType;                                                                             \
  }                                                                                            \
  NResult Prefix##CreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,     \
                                   Kind::Info* pInfo, HNObject* pHTemplate) {                  \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::CreateFromMemory(pBuffer, bufferSize, flags, pInfo,   \
                                                          pHTemplate);                         \
  }                                                                                            \
  NResult Prefix##Check(const void* pBuffer, NSizeType bufferSize) {                           \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::Check(pBuffer, bufferSize);                           \
  }                                                                                            \
  NResult Prefix##GetRecordCount(HNObject hTemplate, NInt* pValue) {                           \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::GetRecordCount(hTemplate, pValue);                    \
  }                                                                                            \
  NResult Prefix##GetRecord(HNObject hTemplate, NInt index, HNObject* pHRecord) {              \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::GetRecord(hTemplate, index, pHRecord);                \
  }                                                                                            \
  NResult Prefix##GetRecordCapacity(HNObject hTemplate, NInt* pValue) {                        \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::GetRecordCapacity(hTemplate, pValue);                 \
  }                                                                                            \
  NResult Prefix##SetRecordCapacity(HNObject hTemplate, NInt value) {                          \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::SetRecordCapacity(hTemplate, value);                  \
  }                                                                                            \
  NResult Prefix##AddRecordFromMemory(HNObject hTemplate, const void* pBuffer,                 \
                                      NSizeType bufferSize, NUInt flags, HNObject* pHRecord) { \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::AddRecordFromMemory(hTemplate, pBuffer, bufferSize,   \
                                                             flags, pHRecord);                 \
  }                                                                                            \
  NResult Prefix##AddRecordCopy(HNObject hTemplate, HNObject hRecord, HNObject* pHRecord) {    \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::AddRecordCopy(hTemplate, hRecord, pHRecord);          \
  }                                                                                            \
  NResult Prefix##RemoveRecord(HNObject hTemplate, NInt index) {                               \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::RemoveRecord(hTemplate, index);                       \
  }                                                                                            \
  NResult Prefix##ClearRecords(HNObject hTemplate) {                                           \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::ClearRecords(hTemplate);                              \
  }                                                                                            \
  NResult Prefix##Clone(HNObject hTemplate, HNObject* pHClonedTemplate) {                      \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::Clone(hTemplate, pHClonedTemplate);                   \
  }                                                                                            \
  NResult Prefix##GetSize(HNObject hTemplate, NUInt flags, NSizeType* pSize) {                 \
    return Prefix##SaveToMemory(hTemplate, nullptr, 0, flags, pSize);                          \
  }                                                                                            \
  NResult Prefix##SaveToMemory(HNObject hTemplate, void* pBuffer, NSizeType bufferSize,        \
                               NUInt flags, NSizeType* pSize) {                                \
    NErrorReset();                                                                             \
    return ::nrec::TemplateObject<Kind>::Save(hTemplate, pBuffer, bufferSize, flags, pSize);   \
  }                                                                                            \
  void Prefix##InfoDispose(Kind::Info* pInfo) { ::nrec::DisposeTemplateInfo(pInfo); }

#define NREC_TEMPLATE_EXPORTS(Prefix, Kind)                                                        \
  NREC_TEMPLATE_OBJECT_EXPORTS(Prefix, Kind)                                                       \
  NResult Prefix##Create(HNObject* pHTemplate) { return Prefix##CreateEx(0, pHTemplate); }         \
  NResult Prefix##CreateEx(NUInt, HNObject* pHTemplate) {                                          \
    NErrorReset();                                                                                 \
    return ::nrec::TemplateObject<Kind>::CreateEx(pHTemplate);                                     \
  }                                                                                                \
  NResult Prefix##CalculateSize(NInt recordCount, const NSizeType* arRecordSizes,                  \
                                NSizeType* pSize) {                                                \
    NErrorReset();                                                                                 \
    return ::nrec::CalculateContainerSize(Kind::Container, recordCount, arRecordSizes, pSize);     \
  }                                                                                                \
  NResult Prefix##Pack(NInt recordCount, const void* const* arPRecords,                            \
                       const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,        \
                       NSizeType* pSize) {                                                         \
    NErrorReset();                                                                                 \
    return ::nrec::PackContainer(Kind::Container, recordCount, arPRecords, arRecordSizes, pBuffer, \
                                 bufferSize, pSize);                                               \
  }                                                                                                \
  NResult Prefix##Unpack(const void* pBuffer, NSizeType bufferSize, NByte* pMajor, NByte* pMinor,  \
                         NSizeType* pSize, NByte* pHeaderSize, NInt* pRecordCount,                 \
                         const void** arRecords, NSizeType* arRecordSizes) {                       \
    return ::nrec::UnpackContainerTo(Kind::Container, pBuffer, bufferSize, pMajor, pMinor, pSize,  \
                                     pHeaderSize, pRecordCount, arRecords, arRecordSizes);         \
  }                                                                                                \
  NResult Prefix##GetRecordCountMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {     \
    NErrorReset();                                                                                 \
    return ::nrec::GetContainerRecordCount(Kind::Container, pBuffer, bufferSize, pValue);          \
  }
