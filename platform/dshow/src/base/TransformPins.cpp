// The transform filter's pins pass every hook to the filter, each with its
// direction.
#include "platform/StreamBase.h"

// The pin shares the filter's state lock, while streaming calls take m_csReceive instead. The
// plain back pointer holds because the filter deletes its pins in its own destructor.
CTransformInputPin::CTransformInputPin(LPCWSTR objectName, CTransformFilter* filter,
                                       HRESULT* result, LPCWSTR pinName)
    : CBaseInputPin(objectName, filter, &filter->m_csFilter, result, pinName),
      m_pTransformFilter(filter) {}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* type) {
  return m_pTransformFilter->CheckInputType(type);
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* type) {
  const HRESULT result = CBasePin::SetMediaType(type);
  // The filter hears of a type only once the base class has accepted it.
  if (FAILED(result)) return result;
  return m_pTransformFilter->SetMediaType(PINDIR_INPUT, type);
}

HRESULT CTransformInputPin::CheckConnect(IPin* pin) {
  // The filter can veto the peer before the base class looks at it.
  const HRESULT result = m_pTransformFilter->CheckConnect(PINDIR_INPUT, pin);
  if (FAILED(result)) return result;
  return CBaseInputPin::CheckConnect(pin);
}

HRESULT CTransformInputPin::BreakConnect() {
  // The filter is told first, while the base class has not yet undone its side of the connection.
  m_pTransformFilter->BreakConnect(PINDIR_INPUT);
  return CBaseInputPin::BreakConnect();
}

HRESULT CTransformInputPin::CompleteConnect(IPin* receivePin) {
  const HRESULT result = m_pTransformFilter->CompleteConnect(PINDIR_INPUT, receivePin);
  if (FAILED(result)) return result;
  return CBaseInputPin::CompleteConnect(receivePin);
}

HRESULT CTransformInputPin::Receive(IMediaSample* sample) {
  // Stop takes this same lock before StopStreaming, so streaming cannot be shut down in the middle
  // of a sample.
  CAutoLock lock(&m_pTransformFilter->m_csReceive);
  const HRESULT result = CBaseInputPin::Receive(sample);
  // S_FALSE also ends here and goes back to the sender unchanged, so the filter sees a sample only
  // after a plain S_OK.
  if (result != S_OK) return result;
  return m_pTransformFilter->Receive(sample);
}

HRESULT CTransformInputPin::EndOfStream() {
  // Under the receive lock the end of the stream cannot overtake a sample that is still being
  // transformed.
  CAutoLock lock(&m_pTransformFilter->m_csReceive);
  return m_pTransformFilter->EndOfStream();
}

CTransformOutputPin::CTransformOutputPin(LPCWSTR objectName, CTransformFilter* filter,
                                         HRESULT* result, LPCWSTR pinName)
    : CBaseOutputPin(objectName, filter, &filter->m_csFilter, result, pinName),
      m_pTransformFilter(filter) {}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* type) {
  CTransformInputPin* input = m_pTransformFilter->m_pInput;
  // Output types are judged against the input's current type, so the input has to be connected
  // first.
  if (!input->IsConnected()) return E_INVALIDARG;
  return m_pTransformFilter->CheckTransform(&input->CurrentMediaType(), type);
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* type) {
  if (!m_pTransformFilter->m_pInput->IsConnected()) return E_UNEXPECTED;
  return m_pTransformFilter->GetMediaType(position, type);
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* type) {
  const HRESULT result = CBasePin::SetMediaType(type);
  if (FAILED(result)) return result;
  return m_pTransformFilter->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CTransformOutputPin::CheckConnect(IPin* pin) {
  const HRESULT result = m_pTransformFilter->CheckConnect(PINDIR_OUTPUT, pin);
  if (FAILED(result)) return result;
  return CBaseOutputPin::CheckConnect(pin);
}

HRESULT CTransformOutputPin::BreakConnect() {
  m_pTransformFilter->BreakConnect(PINDIR_OUTPUT);
  return CBaseOutputPin::BreakConnect();
}

HRESULT CTransformOutputPin::CompleteConnect(IPin* receivePin) {
  // The filter's hook comes before the base class settles the allocator. That step calls
  // DecideBufferSize below, so the filter sizes buffers only after its own CompleteConnect has
  // succeeded.
  const HRESULT result = m_pTransformFilter->CompleteConnect(PINDIR_OUTPUT, receivePin);
  if (FAILED(result)) return result;
  return CBaseOutputPin::CompleteConnect(receivePin);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* allocator,
                                              ALLOCATOR_PROPERTIES* request) {
  return m_pTransformFilter->DecideBufferSize(allocator, request);
}
