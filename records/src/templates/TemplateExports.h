// What the exports of every one-modality template kind do, written once:
// each template kind's file defines NLTemplateCreate, NETemplateCheck,
// NFTemplateSaveToMemory and the others by name as one-line forwards to
// TemplateExports<Kind>, over TemplateObject<Kind>. The kind's AddRecord,
// whose arguments differ between kinds, is written beside the kind.
//
// The container exports on raw buffers (CalculateSize to GetRecordCountMem)
// serve the kinds of a single container (SingleContainerKind); the finger
// template, whose container depends on a palm flag, has its own.
//
// Every export clears the thread's error record first, except Unpack, which
// keeps it when it succeeds.
#pragma once

#include "NErrors.h"
#include "templates/TemplateContainer.h"
#include "templates/TemplateObject.h"

namespace nrec {

template <typename Kind>
struct TemplateExports {
  using Object = TemplateObject<Kind>;
  using Info = typename Kind::Info;

  static NResult CreateEx(HNObject* pHTemplate) {
    NErrorReset();
    return Object::CreateEx(pHTemplate);
  }
  static NResult CreateFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                  Info* pInfo, HNObject* pHTemplate) {
    NErrorReset();
    return Object::CreateFromMemory(pBuffer, bufferSize, flags, pInfo, pHTemplate);
  }
  static NResult Check(const void* pBuffer, NSizeType bufferSize) {
    NErrorReset();
    return Object::Check(pBuffer, bufferSize);
  }
  static NResult GetRecordCount(HNObject hTemplate, NInt* pValue) {
    NErrorReset();
    return Object::GetRecordCount(hTemplate, pValue);
  }
  static NResult GetRecord(HNObject hTemplate, NInt index, HNObject* pHRecord) {
    NErrorReset();
    return Object::GetRecord(hTemplate, index, pHRecord);
  }
  static NResult GetRecordCapacity(HNObject hTemplate, NInt* pValue) {
    NErrorReset();
    return Object::GetRecordCapacity(hTemplate, pValue);
  }
  static NResult SetRecordCapacity(HNObject hTemplate, NInt value) {
    NErrorReset();
    return Object::SetRecordCapacity(hTemplate, value);
  }
  static NResult AddRecordFromMemory(HNObject hTemplate, const void* pBuffer, NSizeType bufferSize,
                                     NUInt flags, HNObject* pHRecord) {
    NErrorReset();
    return Object::AddRecordFromMemory(hTemplate, pBuffer, bufferSize, flags, pHRecord);
  }
  static NResult AddRecordCopy(HNObject hTemplate, HNObject hRecord, HNObject* pHRecord) {
    NErrorReset();
    return Object::AddRecordCopy(hTemplate, hRecord, pHRecord);
  }
  static NResult RemoveRecord(HNObject hTemplate, NInt index) {
    NErrorReset();
    return Object::RemoveRecord(hTemplate, index);
  }
  static NResult ClearRecords(HNObject hTemplate) {
    NErrorReset();
    return Object::ClearRecords(hTemplate);
  }
  static NResult Clone(HNObject hTemplate, HNObject* pHClonedTemplate) {
    NErrorReset();
    return Object::Clone(hTemplate, pHClonedTemplate);
  }
  static NResult GetSize(HNObject hTemplate, NUInt flags, NSizeType* pSize) {
    return SaveToMemory(hTemplate, nullptr, 0, flags, pSize);
  }
  static NResult SaveToMemory(HNObject hTemplate, void* pBuffer, NSizeType bufferSize, NUInt flags,
                              NSizeType* pSize) {
    NErrorReset();
    return Object::Save(hTemplate, pBuffer, bufferSize, flags, pSize);
  }
  static void InfoDispose(Info* pInfo) { DisposeTemplateInfo(pInfo); }

  static NResult CalculateSize(NInt recordCount, const NSizeType* arRecordSizes, NSizeType* pSize) {
    NErrorReset();
    return CalculateContainerSize(Kind::Container, recordCount, arRecordSizes, pSize);
  }
  static NResult Pack(NInt recordCount, const void* const* arPRecords,
                      const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                      NSizeType* pSize) {
    NErrorReset();
    return PackContainer(Kind::Container, recordCount, arPRecords, arRecordSizes, pBuffer,
                         bufferSize, pSize);
  }
  static NResult Unpack(const void* pBuffer, NSizeType bufferSize, NByte* pMajor, NByte* pMinor,
                        NSizeType* pSize, NByte* pHeaderSize, NInt* pRecordCount,
                        const void** arRecords, NSizeType* arRecordSizes) {
    return UnpackContainerTo(Kind::Container, pBuffer, bufferSize, pMajor, pMinor, pSize,
                             pHeaderSize, pRecordCount, arRecords, arRecordSizes);
  }
  static NResult GetRecordCountMem(const void* pBuffer, NSizeType bufferSize, NInt* pValue) {
    NErrorReset();
    return GetContainerRecordCount(Kind::Container, pBuffer, bufferSize, pValue);
  }
};

}  // namespace nrec
