/*
 * Adds the memory side of a connection to CBasePin: the allocator whose buffers carry the samples.
 * GetAllocator makes one on first demand, and NotifyAllocator replaces it with the one the caller
 * names. BreakConnect and Inactive decommit it, but only BreakConnect lets go of it.
 */
#include <new>

#include "platform/StreamBase.h"

CBaseInputPin::CBaseInputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                             HRESULT* result, LPCWSTR pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_INPUT) {}

CBaseInputPin::~CBaseInputPin() { CBaseInputPin::BreakConnect(); }

HRESULT CBaseInputPin::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IMemInputPin) {
    return GetInterface(static_cast<IMemInputPin*>(this), object);
  }
  return CBasePin::NonDelegatingQueryInterface(interfaceId, object);
}

HRESULT CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
  if (allocator == nullptr) return E_POINTER;
  CAutoLock lock(m_pLock);
  if (m_pAllocator == nullptr) {
    auto* made = new (std::nothrow) CMemAllocator(L"input allocator", nullptr, nullptr);
    if (made == nullptr) return E_OUTOFMEMORY;
    m_pAllocator = platform::ComRef<IMemAllocator>(made);
  }
  return GetInterface(m_pAllocator.Get(), reinterpret_cast<void**>(allocator));
}

HRESULT CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) {
  if (allocator == nullptr) return E_POINTER;
  CAutoLock lock(m_pLock);
  m_pAllocator = platform::ComRef<IMemAllocator>(allocator);
  m_bReadOnly = readOnly != FALSE;
  return S_OK;
}

HRESULT CBaseInputPin::Receive(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  if (IsStopped()) return VFW_E_WRONG_STATE;
  return S_OK;
}

HRESULT CBaseInputPin::BreakConnect() {
  if (m_pAllocator != nullptr) {
    // Decommit comes before the release, because others may still hold the allocator, and a
    // CMemAllocator may have threads waiting in GetBuffer.
    m_pAllocator->Decommit();
    m_pAllocator.Reset();
  }
  return S_OK;
}

HRESULT CBaseInputPin::Inactive() {
  // A connected pin without an allocator reports an error; CBaseFilter::Stop notes it and still
  // goes on to the other pins.
  if (m_pAllocator == nullptr) return VFW_E_NO_ALLOCATOR;
  return m_pAllocator->Decommit();
}
