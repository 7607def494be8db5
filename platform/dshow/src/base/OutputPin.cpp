// An output pin delivers through the input pin's IMemInputPin, into
// samples of the allocator the two agreed on at connection.
#include <new>

#include "platform/StreamBase.h"

CBaseOutputPin::CBaseOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                               HRESULT* result, LPCWSTR pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_OUTPUT) {}

CBaseOutputPin::~CBaseOutputPin() { CBaseOutputPin::BreakConnect(); }

HRESULT CBaseOutputPin::CheckConnect(IPin* pin) {
  const HRESULT result = CBasePin::CheckConnect(pin);
  if (FAILED(result)) return result;
  void* input = nullptr;
  if (FAILED(pin->QueryInterface(IID_IMemInputPin, &input))) return E_NOINTERFACE;
  m_pInputPin = static_cast<IMemInputPin*>(input);
  return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect() {
  if (m_pAllocator != nullptr) {
    m_pAllocator->Decommit();
    m_pAllocator->Release();
    m_pAllocator = nullptr;
  }
  if (m_pInputPin != nullptr) {
    m_pInputPin->Release();
    m_pInputPin = nullptr;
  }
  return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*) { return DecideAllocator(m_pInputPin, &m_pAllocator); }

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* inputPin, IMemAllocator** allocator) {
  *allocator = nullptr;
  ALLOCATOR_PROPERTIES request{};
  inputPin->GetAllocatorRequirements(&request);
  if (request.cbAlign == 0) request.cbAlign = 1;

  // The input pin's allocator first, then one of our own.
  HRESULT result = inputPin->GetAllocator(allocator);
  if (SUCCEEDED(result)) {
    result = DecideBufferSize(*allocator, &request);
    if (SUCCEEDED(result)) result = inputPin->NotifyAllocator(*allocator, FALSE);
    if (SUCCEEDED(result)) return S_OK;
    (*allocator)->Release();
    *allocator = nullptr;
  }
  auto* own = new (std::nothrow) CMemAllocator(L"output allocator", nullptr, nullptr);
  if (own == nullptr) return E_OUTOFMEMORY;
  GetInterface(static_cast<IMemAllocator*>(own), reinterpret_cast<void**>(allocator));
  result = DecideBufferSize(*allocator, &request);
  if (SUCCEEDED(result)) result = inputPin->NotifyAllocator(*allocator, FALSE);
  if (SUCCEEDED(result)) return S_OK;
  (*allocator)->Release();
  *allocator = nullptr;
  return result;
}

HRESULT CBaseOutputPin::Active() {
  if (m_pAllocator == nullptr) return VFW_E_NO_ALLOCATOR;
  return m_pAllocator->Commit();
}

HRESULT CBaseOutputPin::Inactive() {
  if (m_pAllocator == nullptr) return VFW_E_NO_ALLOCATOR;
  return m_pAllocator->Decommit();
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start,
                                          REFERENCE_TIME* end, DWORD flags) {
  if (m_pAllocator == nullptr) return VFW_E_NO_ALLOCATOR;
  return m_pAllocator->GetBuffer(sample, start, end, flags);
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
  if (m_pInputPin == nullptr) return VFW_E_NOT_CONNECTED;
  return m_pInputPin->Receive(sample);
}

HRESULT CBaseOutputPin::DeliverEndOfStream() {
  IPin* connected = GetConnected();
  if (connected == nullptr) return VFW_E_NOT_CONNECTED;
  return connected->EndOfStream();
}
