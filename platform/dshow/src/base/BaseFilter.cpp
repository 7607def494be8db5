// State changes reach every connected pin: Pause from Stopped activates
// them (allocators commit), Stop deactivates them.
#include <cwchar>

#include "src/base/Enumerators.h"
#include "platform/StreamBase.h"

CBaseFilter::CBaseFilter(LPCWSTR name, IUnknown* outer, CCritSec* lock, REFCLSID classId)
    : CUnknown(name, outer), m_pLock(lock), m_clsid(classId) {}

CBaseFilter::~CBaseFilter() = default;

HRESULT CBaseFilter::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  // IBaseFilter extends IMediaFilter, which extends IPersist, so one IBaseFilter pointer answers
  // all three; other identifiers go on to CUnknown.
  if (interfaceId == IID_IBaseFilter || interfaceId == IID_IMediaFilter ||
      interfaceId == IID_IPersist) {
    return GetInterface(static_cast<IBaseFilter*>(this), object);
  }
  return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
}

HRESULT CBaseFilter::GetClassID(CLSID* classId) {
  if (classId == nullptr) return E_POINTER;
  *classId = m_clsid;
  return S_OK;
}

// Deactivates the connected pins and goes on past a failure, so that one pin cannot leave the
// others active. The first failure is returned, yet the state becomes Stopped either way; a second
// Stop skips the pins and returns S_OK.
HRESULT CBaseFilter::Stop() {
  CAutoLock lock(m_pLock);
  HRESULT result = S_OK;
  if (m_State != State_Stopped) {
    for (int position = 0; CBasePin* pin = GetPin(position); ++position) {
      if (!pin->IsConnected()) continue;
      const HRESULT pinResult = pin->Inactive();
      if (FAILED(pinResult) && SUCCEEDED(result)) result = pinResult;
    }
  }
  m_State = State_Stopped;
  return result;
}

HRESULT CBaseFilter::Pause() {
  CAutoLock lock(m_pLock);
  // Pins are activated only on the way up from Stopped; coming from Running they are active
  // already. The state changes only after every connected pin has succeeded.
  if (m_State == State_Stopped) {
    for (int position = 0; CBasePin* pin = GetPin(position); ++position) {
      if (!pin->IsConnected()) continue;
      const HRESULT result = pin->Active();
      if (FAILED(result)) return result;
    }
  }
  m_State = State_Paused;
  return S_OK;
}

HRESULT CBaseFilter::Run(REFERENCE_TIME start) {
  CAutoLock lock(m_pLock);
  m_tStart = start;
  if (m_State == State_Stopped) {
    // A filter run straight from Stopped passes through Pause, which activates its pins. Pause
    // takes m_pLock again on this thread, so the lock has to be re-entrant.
    const HRESULT result = Pause();
    if (FAILED(result)) return result;
  }
  m_State = State_Running;
  return S_OK;
}

// The timeout is ignored: Stop, Pause and Run set the state before they return, so there is no
// transition to wait for.
HRESULT CBaseFilter::GetState(DWORD, FILTER_STATE* state) {
  if (state == nullptr) return E_POINTER;
  *state = m_State;
  return S_OK;
}

// Streams are timed by the platform clock; no reference clock is kept.
HRESULT CBaseFilter::SetSyncSource(IReferenceClock*) { return S_OK; }

HRESULT CBaseFilter::GetSyncSource(IReferenceClock** clock) {
  if (clock == nullptr) return E_POINTER;
  *clock = nullptr;
  return S_OK;
}

HRESULT CBaseFilter::EnumPins(IEnumPins** pins) {
  std::vector<platform::ComRef<IPin>> list;
  // The first null from GetPin ends the list, so pins must sit at positions 0, 1, 2 and on without
  // a gap.
  for (int position = 0; CBasePin* pin = GetPin(position); ++position) list.emplace_back(pin);
  return platform::dshow::PinEnumerator::Make(std::move(list), pins);
}

HRESULT CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
  if (id == nullptr || pin == nullptr) return E_POINTER;
  *pin = nullptr;
  for (int position = 0; CBasePin* candidate = GetPin(position); ++position) {
    // The match is exact, and if two pins share a name the one at the lower position is found.
    if (candidate->Name() == id) return GetInterface(candidate, reinterpret_cast<void**>(pin));
  }
  return VFW_E_NOT_FOUND;
}

HRESULT CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
  if (info == nullptr) return E_POINTER;
  const std::size_t length = std::min(m_name.size(), kMaxFilterName - 1);
  m_name.copy(info->achName, length);
  info->achName[length] = L'\0';
  info->pGraph = m_pGraph;
  // The caller gets its own reference on the graph and has to release it.
  if (m_pGraph != nullptr) m_pGraph->AddRef();
  return S_OK;
}

HRESULT CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
  CAutoLock lock(m_pLock);
  m_pGraph = graph;
  // The old sink is dropped first, so a filter that leaves (null graph) or joins a graph without
  // IMediaEventSink has none, and NotifyEvent then returns E_NOTIMPL.
  m_pSink = nullptr;
  if (graph != nullptr) {
    void* sink = nullptr;
    if (SUCCEEDED(graph->QueryInterface(IID_IMediaEventSink, &sink))) {
      // Kept without a reference, as the graph pointer itself: the graph
      // outlives its filters' membership.
      m_pSink = static_cast<IMediaEventSink*>(sink);
      m_pSink->Release();
    }
  }
  m_name = name != nullptr ? name : L"";
  return S_OK;
}

HRESULT CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

HRESULT CBaseFilter::NotifyEvent(LONG code, LONG_PTR first, LONG_PTR second) {
  IMediaEventSink* sink = m_pSink;
  if (sink == nullptr) return E_NOTIMPL;
  return sink->Notify(code, first, second);
}
