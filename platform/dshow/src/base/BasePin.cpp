// Connection of two pins: the output pin proposes types (the input pin's
// first, then its own) until the input pin takes one.
#include <cwchar>

#include "src/base/Enumerators.h"
#include "platform/StreamBase.h"

namespace {

void CopyName(const std::wstring& name, WCHAR (&target)[kMaxFilterName]) {
  // One element is kept back for the terminator, so a name of kMaxFilterName characters or more is
  // cut rather than overrunning the array.
  const std::size_t length = std::min(name.size(), kMaxFilterName - 1);
  name.copy(target, length);
  target[length] = L'\0';
}

}  // namespace

CBasePin::CBasePin(LPCWSTR objectName, CBaseFilter* filter, CCritSec* lock, HRESULT*,
                   LPCWSTR pinName, PIN_DIRECTION direction)
    : CUnknown(objectName, nullptr),
      m_pFilter(filter),
      m_pLock(lock),
      name_(pinName != nullptr ? pinName : L""),
      direction_(direction) {}

HRESULT CBasePin::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IPin || interfaceId == IID_IUnknown) {
    return GetInterface(static_cast<IPin*>(this), object);
  }
  if (object != nullptr) *object = nullptr;
  return E_NOINTERFACE;
}

// A pin has no count of its own: references on it are counted on the filter, so holding a pin
// keeps the whole filter alive.
ULONG CBasePin::NonDelegatingAddRef() { return m_pFilter->AddRef(); }

ULONG CBasePin::NonDelegatingRelease() { return m_pFilter->Release(); }

bool CBasePin::IsStopped() const { return m_pFilter->IsStopped(); }

// The base offers no types. VFW_S_NO_MORE_ITEMS is a success code, so callers have to compare with
// S_OK rather than test FAILED.
HRESULT CBasePin::GetMediaType(int position, CMediaType*) {
  return position < 0 ? E_INVALIDARG : VFW_S_NO_MORE_ITEMS;
}

HRESULT CBasePin::SetMediaType(const CMediaType* type) {
  m_mt = *type;
  // A copy that ran out of memory is left without a major type; that is a failure only if the
  // source had one.
  return m_mt.IsValid() || type->majortype == GUID_NULL ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBasePin::CheckConnect(IPin* pin) {
  PIN_DIRECTION otherDirection;
  if (FAILED(pin->QueryDirection(&otherDirection))) return E_FAIL;
  return otherDirection == direction_ ? VFW_E_INVALID_DIRECTION : S_OK;
}

// Makes one attempt with one type: the checks on this side, then the other pin's
// ReceiveConnection, and CompleteConnect last. Failures call BreakConnect even before anything was
// connected, so an override must cope with a pin that holds nothing yet.
HRESULT CBasePin::AttemptConnection(IPin* receivePin, const CMediaType& type) {
  HRESULT result = CheckConnect(receivePin);
  if (FAILED(result)) {
    BreakConnect();
    return result;
  }
  result = CheckMediaType(&type);
  // S_FALSE from CheckMediaType is a refusal too, and is turned into an error so that the caller
  // does not take it for success.
  if (result != S_OK) {
    BreakConnect();
    return FAILED(result) ? result : VFW_E_TYPE_NOT_ACCEPTED;
  }
  connected_ = platform::ComRef<IPin>(receivePin);
  result = SetMediaType(&type);
  if (SUCCEEDED(result)) result = receivePin->ReceiveConnection(this, &type);
  if (SUCCEEDED(result)) {
    result = CompleteConnect(receivePin);
    if (SUCCEEDED(result)) return S_OK;
    // The other pin has accepted and regards itself as connected, so it must be told to let go
    // before this side drops it.
    receivePin->Disconnect();
  }
  connected_.Reset();
  BreakConnect();
  return FAILED(result) ? result : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CBasePin::TryMediaTypes(IPin* receivePin, const CMediaType* partial,
                                IEnumMediaTypes* types) {
  // Stays as it is when no offered type matches `partial`; AgreeMediaType uses this code to tell
  // that case from a real refusal.
  HRESULT last = VFW_E_NO_ACCEPTABLE_TYPES;
  platform::dshow::MediaTypeHolder offered;
  while (types->Next(1, offered.Put(), nullptr) == S_OK) {
    const CMediaType candidate(*offered);
    if (partial != nullptr && !candidate.MatchesPartial(partial)) continue;
    last = AttemptConnection(receivePin, candidate);
    if (SUCCEEDED(last)) return S_OK;
  }
  return last;
}

HRESULT CBasePin::AgreeMediaType(IPin* receivePin, const CMediaType* partial) {
  // A type with both its major and its format type set is tried alone, without a search through
  // the enumerators.
  if (partial != nullptr && !partial->IsPartiallySpecified()) {
    return AttemptConnection(receivePin, *partial);
  }
  HRESULT last = VFW_E_NO_ACCEPTABLE_TYPES;
  for (IPin* offering : {receivePin, static_cast<IPin*>(this)}) {
    platform::ComRef<IEnumMediaTypes> types;
    if (FAILED(offering->EnumMediaTypes(types.Put()))) continue;
    const HRESULT result = TryMediaTypes(receivePin, partial, types.Get());
    if (SUCCEEDED(result)) return S_OK;
    // The more telling failure is kept: if the receiving pin offers nothing and this pin's only
    // type ends in VFW_E_TYPE_NOT_ACCEPTED, the caller gets that code.
    if (result != VFW_E_NO_ACCEPTABLE_TYPES) last = result;
  }
  return last;
}

HRESULT CBasePin::Connect(IPin* receivePin, const AM_MEDIA_TYPE* type) {
  if (receivePin == nullptr) return E_POINTER;
  CAutoLock lock(m_pLock);
  if (connected_ != nullptr) return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped()) return VFW_E_WRONG_STATE;
  if (type == nullptr) return AgreeMediaType(receivePin, nullptr);
  const CMediaType partial(*type);
  return AgreeMediaType(receivePin, &partial);
}

// Called by the other pin from its AttemptConnection. The checks are repeated from this side, and
// success leaves this pin connected even if the connector fails afterwards and has to call
// Disconnect.
HRESULT CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
  if (connector == nullptr || type == nullptr) return E_POINTER;
  CAutoLock lock(m_pLock);
  if (connected_ != nullptr) return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped()) return VFW_E_WRONG_STATE;
  HRESULT result = CheckConnect(connector);
  if (FAILED(result)) {
    BreakConnect();
    return result;
  }
  const CMediaType offered(*type);
  result = CheckMediaType(&offered);
  if (result != S_OK) {
    BreakConnect();
    return FAILED(result) ? result : VFW_E_TYPE_NOT_ACCEPTED;
  }
  connected_ = platform::ComRef<IPin>(connector);
  result = SetMediaType(&offered);
  if (SUCCEEDED(result)) result = CompleteConnect(connector);
  if (SUCCEEDED(result)) return S_OK;
  connected_.Reset();
  BreakConnect();
  return result;
}

// Takes no lock and does not look at the state; Disconnect does both first. S_FALSE says there was
// nothing to undo, and a failing BreakConnect leaves the connection and its type in place.
HRESULT CBasePin::DisconnectInternal() {
  if (connected_ == nullptr) return S_FALSE;
  const HRESULT result = BreakConnect();
  if (FAILED(result)) return result;
  connected_.Reset();
  m_mt.InitMediaType();
  return S_OK;
}

HRESULT CBasePin::Disconnect() {
  CAutoLock lock(m_pLock);
  if (!IsStopped()) return VFW_E_WRONG_STATE;
  return DisconnectInternal();
}

HRESULT CBasePin::ConnectedTo(IPin** pin) {
  if (pin == nullptr) return E_POINTER;
  CAutoLock lock(m_pLock);
  *pin = nullptr;
  if (connected_ == nullptr) return VFW_E_NOT_CONNECTED;
  return GetInterface(connected_.Get(), reinterpret_cast<void**>(pin));
}

HRESULT CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  CAutoLock lock(m_pLock);
  if (connected_ == nullptr) {
    *type = AM_MEDIA_TYPE{};
    return VFW_E_NOT_CONNECTED;
  }
  // The caller gets a deep copy and has to free its contents, as FreeMediaType does.
  return CopyMediaType(type, &m_mt);
}

HRESULT CBasePin::QueryPinInfo(PIN_INFO* info) {
  if (info == nullptr) return E_POINTER;
  info->pFilter = m_pFilter;
  m_pFilter->AddRef();
  info->dir = direction_;
  CopyName(name_, info->achName);
  return S_OK;
}

HRESULT CBasePin::QueryDirection(PIN_DIRECTION* direction) {
  if (direction == nullptr) return E_POINTER;
  *direction = direction_;
  return S_OK;
}

// The id is the pin's name in task memory, which the caller frees with CoTaskMemFree. The name
// "In" takes 3 WCHARs, the terminator included.
HRESULT CBasePin::QueryId(LPWSTR* id) {
  if (id == nullptr) return E_POINTER;
  *id = static_cast<LPWSTR>(CoTaskMemAlloc((name_.size() + 1) * sizeof(WCHAR)));
  if (*id == nullptr) return E_OUTOFMEMORY;
  std::wmemcpy(*id, name_.c_str(), name_.size() + 1);
  return S_OK;
}

HRESULT CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
  if (type == nullptr) return E_POINTER;
  const CMediaType offered(*type);
  // Errors from the check are folded into S_FALSE, so the caller learns only yes or no.
  return CheckMediaType(&offered) == S_OK ? S_OK : S_FALSE;
}

HRESULT CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
  if (types == nullptr) return E_POINTER;
  std::vector<CMediaType> offered;
  for (int position = 0;; ++position) {
    CMediaType type;
    // An override of GetMediaType must return something other than S_OK at some position, or this
    // loop does not end.
    if (GetMediaType(position, &type) != S_OK) break;
    offered.push_back(type);
  }
  return platform::dshow::MediaTypeEnumerator::Make(std::move(offered), types);
}
