// An output pin delivers through the input pin's IMemInputPin, into
// samples of the allocator the two agreed on at connection.
#include <new>

#include "platform/StreamBase.h"

CBaseOutputPin::CBaseOutputPin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock,
                               HRESULT* result, LPCWSTR pinName)
    : CBasePin(objectName, filter, lock, result, pinName, PINDIR_OUTPUT) {}

// The call is qualified because virtual dispatch in a destructor no longer reaches a derived pin.
// The allocator and the input pin's interface are given up here even if nobody disconnected first.
CBaseOutputPin::~CBaseOutputPin() { CBaseOutputPin::BreakConnect(); }

// Success leaves the peer's IMemInputPin in m_pInputPin, which CompleteConnect and Deliver then
// rely on. A peer without that interface is refused, since there would be no way to hand it
// samples.
HRESULT CBaseOutputPin::CheckConnect(IPin* pin) {
  const HRESULT result = CBasePin::CheckConnect(pin);
  if (FAILED(result)) return result;
  if (FAILED(pin->QueryInterface(IID_IMemInputPin, m_pInputPin.PutVoid()))) return E_NOINTERFACE;
  return S_OK;
}

HRESULT CBaseOutputPin::BreakConnect() {
  if (m_pAllocator != nullptr) {
    m_pAllocator->Decommit();
    m_pAllocator.Reset();
  }
  m_pInputPin.Reset();
  return S_OK;
}

HRESULT CBaseOutputPin::CompleteConnect(IPin*) {
  return DecideAllocator(m_pInputPin.Get(), m_pAllocator.Put());
}

HRESULT CBaseOutputPin::DecideAllocator(IMemInputPin* inputPin, IMemAllocator** allocator) {
  *allocator = nullptr;
  ALLOCATOR_PROPERTIES request{};
  // The result is not checked: an input pin without requirements leaves the zeros in place, and
  // the alignment is then raised to 1.
  inputPin->GetAllocatorRequirements(&request);
  if (request.cbAlign == 0) request.cbAlign = 1;
  // The allocator becomes the pin's once it is sized and the input pin
  // takes it.
  const auto agree = [&](platform::ComRef<IMemAllocator> candidate) {
    // Both attempts share `request`, so what DecideBufferSize writes for the first candidate is
    // still there for the second.
    HRESULT result = DecideBufferSize(candidate.Get(), &request);
    if (SUCCEEDED(result)) result = inputPin->NotifyAllocator(candidate.Get(), FALSE);
    if (FAILED(result)) return result;
    *allocator = candidate.Detach();
    return S_OK;
  };

  // The input pin's allocator first, then one of our own.
  platform::ComRef<IMemAllocator> offered;
  // A failure at any point, from getting the allocator to sizing it or having it taken, leads to
  // our own allocator.
  if (SUCCEEDED(inputPin->GetAllocator(offered.Put())) && SUCCEEDED(agree(std::move(offered)))) {
    return S_OK;
  }
  auto* own = new (std::nothrow) CMemAllocator(L"output allocator", nullptr, nullptr);
  if (own == nullptr) return E_OUTOFMEMORY;
  return agree(platform::ComRef<IMemAllocator>(own));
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
  // End of stream is a call on IPin, not on IMemInputPin, so it goes to the connected pin itself.
  IPin* connected = GetConnected();
  if (connected == nullptr) return VFW_E_NOT_CONNECTED;
  return connected->EndOfStream();
}
