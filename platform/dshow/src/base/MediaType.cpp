// Media types own their format blocks in task memory, so that a type can
// cross to a caller that frees it with DeleteMediaType.
#include <cstring>
#include <new>

#include "platform/StreamBase.h"

// Frees what the type refers to, not the structure itself. The fields are cleared so that a second
// call does nothing.
void FreeMediaType(AM_MEDIA_TYPE& type) {
  CoTaskMemFree(type.pbFormat);
  type.pbFormat = nullptr;
  type.cbFormat = 0;
  if (type.pUnk != nullptr) {
    type.pUnk->Release();
    type.pUnk = nullptr;
  }
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return;
  FreeMediaType(*type);
  CoTaskMemFree(type);
}

// Overwrites `target` without freeing it, so whatever it owned must be released before. The plain
// assignment brings over the source's pointers; the format block is then replaced by a copy and
// pUnk gets a reference of its own.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source) {
  if (target == nullptr || source == nullptr) return E_POINTER;
  *target = *source;
  if (source->cbFormat != 0 && source->pbFormat != nullptr) {
    target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
    if (target->pbFormat == nullptr) {
      // A failed target must hold nothing of the source's: a pUnk left here without its AddRef
      // would later be released once too often.
      target->cbFormat = 0;
      target->pUnk = nullptr;
      return E_OUTOFMEMORY;
    }
    std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
  } else {
    target->pbFormat = nullptr;
    target->cbFormat = 0;
  }
  if (target->pUnk != nullptr) target->pUnk->AddRef();
  return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* type) {
  auto* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (copy == nullptr) return nullptr;
  if (FAILED(CopyMediaType(copy, type))) {
    CoTaskMemFree(copy);
    return nullptr;
  }
  return copy;
}

const VIDEOINFOHEADER* VideoInfoOf(const AM_MEDIA_TYPE& type) {
  // The size test keeps a short block from being read past its end. The pointer returned lies
  // inside the type's format block and is valid only as long as that block.
  if (type.formattype != FORMAT_VideoInfo || type.pbFormat == nullptr ||
      type.cbFormat < sizeof(VIDEOINFOHEADER)) {
    return nullptr;
  }
  return reinterpret_cast<const VIDEOINFOHEADER*>(type.pbFormat);
}

// The base is zeroed first because InitMediaType begins by freeing pbFormat and pUnk, which must
// not be garbage.
CMediaType::CMediaType() : AM_MEDIA_TYPE{} { InitMediaType(); }

CMediaType::CMediaType(const GUID* majorType) : CMediaType() { majortype = *majorType; }

CMediaType::CMediaType(const AM_MEDIA_TYPE& type) : AM_MEDIA_TYPE{} {
  // A copy without its block is marked invalid (no major type).
  if (FAILED(CopyMediaType(this, &type))) InitMediaType();
}

CMediaType::CMediaType(const CMediaType& type) : CMediaType(static_cast<const AM_MEDIA_TYPE&>(type)) {}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& type) {
  // In a self-assignment the next step would free the source before it is copied.
  if (&type == this) return *this;
  FreeMediaType(*this);
  if (FAILED(CopyMediaType(this, &type))) InitMediaType();
  return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& type) {
  return *this = static_cast<const AM_MEDIA_TYPE&>(type);
}

CMediaType::~CMediaType() { FreeMediaType(*this); }

// Sample size, flags and pUnk are not compared, so types that differ only there are equal.
bool CMediaType::operator==(const CMediaType& other) const {
  return majortype == other.majortype && subtype == other.subtype &&
         formattype == other.formattype && cbFormat == other.cbFormat &&
         (cbFormat == 0 || std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0);
}

void CMediaType::SetSampleSize(ULONG size) {
  if (size == 0) {
    SetVariableSize();
  } else {
    bFixedSizeSamples = TRUE;
    lSampleSize = size;
  }
}

BYTE* CMediaType::AllocFormatBuffer(ULONG length) {
  // The new block is obtained before the old one is freed, so a failure leaves the present format
  // untouched.
  auto* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
  if (block == nullptr) return nullptr;
  std::memset(block, 0, length);
  CoTaskMemFree(pbFormat);
  pbFormat = block;
  cbFormat = length;
  return block;
}

// `format` must not point into this type's present block, which AllocFormatBuffer frees before the
// copy.
bool CMediaType::SetFormat(const BYTE* format, ULONG length) {
  BYTE* block = AllocFormatBuffer(length);
  if (block == nullptr) return false;
  if (length != 0) std::memcpy(block, format, length);
  return true;
}

void CMediaType::ResetFormatBuffer() {
  CoTaskMemFree(pbFormat);
  pbFormat = nullptr;
  cbFormat = 0;
}

// GUID_NULL in `partial` matches anything, so with only a major type set it takes every subtype
// and format of that type. The format block counts only if a format type is given, and then has to
// match byte for byte.
bool CMediaType::MatchesPartial(const CMediaType* partial) const {
  if (partial->majortype != GUID_NULL && partial->majortype != majortype) return false;
  if (partial->subtype != GUID_NULL && partial->subtype != subtype) return false;
  if (partial->formattype != GUID_NULL) {
    if (partial->formattype != formattype || partial->cbFormat != cbFormat) return false;
    if (cbFormat != 0 && std::memcmp(partial->pbFormat, pbFormat, cbFormat) != 0) return false;
  }
  return true;
}

// A missing subtype alone does not make a type partial, so AgreeMediaType gives such a type a
// single attempt.
bool CMediaType::IsPartiallySpecified() const {
  return majortype == GUID_NULL || formattype == GUID_NULL;
}

void CMediaType::InitMediaType() {
  FreeMediaType(*this);
  static_cast<AM_MEDIA_TYPE&>(*this) = AM_MEDIA_TYPE{};
  bFixedSizeSamples = TRUE;
  lSampleSize = 1;
}
