// The in-place filter hands downstream the allocator its input pin got, so
// that the sample it works on is the sample it passes on.
#include "platform/StreamBase.h"

class CTransInPlaceFilter::OutputPin final : public CTransformOutputPin {
 public:
  explicit OutputPin(CTransInPlaceFilter* filter)
      : CTransformOutputPin(L"in-place output", filter, nullptr, L"Output") {}

  HRESULT DecideAllocator(IMemInputPin* inputPin, IMemAllocator** allocator) override {
    *allocator = nullptr;
    auto* filter = static_cast<CTransInPlaceFilter*>(m_pTransformFilter);
    platform::ComRef<IMemAllocator> shared;
    HRESULT result = filter->m_pInput->GetAllocator(shared.Put());
    if (FAILED(result)) return result;
    ALLOCATOR_PROPERTIES request{};
    result = DecideBufferSize(shared.Get(), &request);
    if (SUCCEEDED(result)) result = inputPin->NotifyAllocator(shared.Get(), FALSE);
    if (FAILED(result)) return result;
    *allocator = shared.Detach();
    return S_OK;
  }
};

CTransInPlaceFilter::CTransInPlaceFilter(LPCWSTR name, IUnknown* outer, REFCLSID classId,
                                         HRESULT*, bool modifiesData)
    : CTransformFilter(name, outer, classId), m_bModifiesData(modifiesData) {
  // Nothing holds the transform output pin yet: it is replaced by one that
  // shares the input's allocator.
  delete m_pOutput;
  m_pOutput = new OutputPin(this);
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* sample) {
  if (!HoldsWholeFrame(sample)) return S_OK;
  const HRESULT result = Transform(sample);
  if (result == S_FALSE) return S_OK;
  if (FAILED(result)) return result;
  return m_pOutput->Deliver(sample);
}

HRESULT CTransInPlaceFilter::GetMediaType(int position, CMediaType* type) {
  if (!m_pInput->IsConnected()) return E_UNEXPECTED;
  if (position < 0) return E_INVALIDARG;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  *type = m_pInput->CurrentMediaType();
  return S_OK;
}

HRESULT CTransInPlaceFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
  return *in == *out ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTransInPlaceFilter::DecideBufferSize(IMemAllocator*, ALLOCATOR_PROPERTIES*) {
  return m_pInput->IsConnected() ? S_OK : E_UNEXPECTED;
}
