/*
 * Wraps one buffer of an allocator together with its times, flags and optional media type. The
 * sample neither frees the buffer nor deletes itself: the last Release sends it back through
 * ReleaseBuffer, where it waits for the next GetBuffer. Reset then clears what the former user
 * left before the sample goes out again.
 */
#include "platform/StreamBase.h"

CMediaSample::CMediaSample(IMemAllocator* allocator, BYTE* buffer, LONG length)
    : allocator_(allocator), buffer_(buffer), length_(length), actualLength_(length) {}

CMediaSample::~CMediaSample() = default;

HRESULT CMediaSample::QueryInterface(REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  if (interfaceId == IID_IMediaSample || interfaceId == IID_IUnknown) {
    return GetInterface(this, object);
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CMediaSample::AddRef() { return ++references_; }

ULONG CMediaSample::Release() {
  // The count is kept in a local because after ReleaseBuffer the sample may already be in use
  // again, or destroyed with its allocator, so no member may be read from then on.
  const ULONG left = --references_;
  // The last holder gives the buffer back; the allocator owns the sample.
  if (left == 0) allocator_->ReleaseBuffer(this);
  return left;
}

void CMediaSample::Reset() {
  actualLength_ = length_;
  timeValid_ = stopValid_ = false;
  syncPoint_ = preroll_ = discontinuity_ = false;
  type_.Reset();
}

HRESULT CMediaSample::GetPointer(BYTE** buffer) {
  if (buffer == nullptr) return E_POINTER;
  *buffer = buffer_;
  return S_OK;
}

// With only a start of 100 set, `end` becomes 101 and VFW_S_NO_STOP_TIME tells the caller that no
// stop time was given.
HRESULT CMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
  if (start == nullptr || end == nullptr) return E_POINTER;
  if (!timeValid_) return VFW_E_SAMPLE_TIME_NOT_SET;
  *start = start_;
  *end = stopValid_ ? end_ : start_ + 1;
  return stopValid_ ? S_OK : VFW_S_NO_STOP_TIME;
}

// A null `start` makes both times invalid, even if `end` is given.
HRESULT CMediaSample::SetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) {
  timeValid_ = start != nullptr;
  stopValid_ = start != nullptr && end != nullptr;
  if (start != nullptr) start_ = *start;
  if (end != nullptr) end_ = *end;
  return S_OK;
}

HRESULT CMediaSample::SetSyncPoint(BOOL syncPoint) {
  syncPoint_ = syncPoint != FALSE;
  return S_OK;
}

HRESULT CMediaSample::SetPreroll(BOOL preroll) {
  preroll_ = preroll != FALSE;
  return S_OK;
}

HRESULT CMediaSample::SetActualDataLength(LONG length) {
  // length_ is the size of the whole buffer; a refused length leaves actualLength_ as it was.
  if (length < 0 || length > length_) return VFW_E_BUFFER_OVERFLOW;
  actualLength_ = length;
  return S_OK;
}

// The caller owns the copy and frees it with DeleteMediaType; S_FALSE with a null pointer means
// that the sample carries no type.
HRESULT CMediaSample::GetMediaType(AM_MEDIA_TYPE** type) {
  if (type == nullptr) return E_POINTER;
  if (!type_) {
    *type = nullptr;
    return S_FALSE;
  }
  *type = CreateMediaType(type_.Get());
  return *type != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMediaSample::SetMediaType(AM_MEDIA_TYPE* type) {
  type_.Reset();
  if (type == nullptr) return S_OK;
  type_ = platform::dshow::MediaTypeHolder(CreateMediaType(type));
  return type_ ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMediaSample::SetDiscontinuity(BOOL discontinuity) {
  discontinuity_ = discontinuity != FALSE;
  return S_OK;
}

// Media times are not kept: nothing here counts frames by them.
HRESULT CMediaSample::GetMediaTime(LONGLONG*, LONGLONG*) { return VFW_E_MEDIA_TIME_NOT_SET; }

HRESULT CMediaSample::SetMediaTime(LONGLONG*, LONGLONG*) { return S_OK; }
