// Membership and connections of the graph's filters.
#include "src/graph/FilterGraph.h"

#include <algorithm>
#include <new>

#include "platform/FaultSeams.h"
#include "platform/PinWalk.h"
#include "src/base/Enumerators.h"
#include "src/base/Guarded.h"
#include "src/graph/Converters.h"

namespace platform::dshow {

namespace {

// The pin's filter, to compare with the members: the caller's pin keeps it
// alive without a reference of this graph's.
IBaseFilter* FilterOf(IPin* pin) { return FilterOfPin(*pin).Get(); }

}  // namespace

FilterGraph::FilterGraph() : CUnknown(L"filter graph", nullptr) {}

FilterGraph::~FilterGraph() {
  // Filters stop before their pins come apart, since a DirectShow pin refuses to disconnect while
  // its filter runs.
  Stop();
  std::vector<Member> members;
  members.swap(members_);
  for (Member& member : members) Detach(std::move(member));
}

HRESULT FilterGraph::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (interfaceId == IID_IGraphBuilder || interfaceId == IID_IFilterGraph) {
    // Each cast picks the base whose vtable the caller expects, as the class inherits several COM
    // interfaces; IGraphBuilder derives from IFilterGraph, so one pointer serves both ids.
    return GetInterface(static_cast<IGraphBuilder*>(this), object);
  }
  if (interfaceId == IID_IMediaControl) return GetInterface(static_cast<IMediaControl*>(this), object);
  if (interfaceId == IID_IMediaEvent || interfaceId == IID_IMediaEventEx) {
    return GetInterface(static_cast<IMediaEventEx*>(this), object);
  }
  if (interfaceId == IID_IMediaEventSink) {
    return GetInterface(static_cast<IMediaEventSink*>(this), object);
  }
  if (interfaceId == IID_IVideoWindow) return GetInterface(static_cast<IVideoWindow*>(this), object);
  return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
}

void FilterGraph::Detach(Member member) {
  ForEachPin(*member.filter, [](IPin& pin) {
    // Disconnect ends only one side of a connection, so the peer is released first, while this pin
    // can still name it.
    if (const ComRef<IPin> other = ConnectedPin(pin)) other->Disconnect();
    pin.Disconnect();
  });
  // Null tells the filter that it has left the graph; `member` still holds the reference that
  // keeps it alive for this call.
  member.filter->JoinFilterGraph(nullptr, nullptr);
}

HRESULT FilterGraph::AddFilter(IBaseFilter* filter, LPCWSTR name) {
  if (filter == nullptr) return E_POINTER;
  CAutoLock lock(&lock_);
  if (state_ != State_Stopped) return VFW_E_WRONG_STATE;
  const auto named = [&](const std::wstring& candidate) {
    return std::any_of(members_.begin(), members_.end(),
                       [&](const Member& member) { return member.name == candidate; });
  };
  // The same filter object twice is an error, whatever the name; a different filter under a taken
  // name is renamed below.
  if (std::any_of(members_.begin(), members_.end(),
                  [&](const Member& member) { return member.filter.Get() == filter; })) {
    return VFW_E_DUPLICATE_NAME;
  }
  return WithoutExceptions(E_OUTOFMEMORY, [&] {
    std::wstring given = name != nullptr ? name : L"";
    HRESULT result = S_OK;
    if (named(given)) {
      // A second filter of a name gets a number, as the caller may add the
      // same kind of filter twice.
      std::wstring numbered;
      // The loop's condition builds each candidate, so `numbered` holds the first free name at
      // exit: with "cam" and "cam 1" taken, it ends at "cam 2".
      for (int number = 1; named(numbered = given + L" " + std::to_wstring(number)); ++number) {
      }
      given = numbered;
      result = VFW_S_DUPLICATE_NAME;
    }
    // The member goes in before the join: if push_back throws, the filter has not yet been told of
    // this graph, and if the join fails, pop_back undoes it.
    members_.push_back({ComRef<IBaseFilter>(filter), given});
    const HRESULT joined = filter->JoinFilterGraph(this, given.c_str());
    if (FAILED(joined)) {
      members_.pop_back();
      return joined;
    }
    return result;
  });
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* filter) {
  CAutoLock lock(&lock_);
  const auto found = std::find_if(members_.begin(), members_.end(), [&](const Member& member) {
    return member.filter.Get() == filter;
  });
  if (found == members_.end()) return VFW_E_NOT_FOUND;
  if (state_ != State_Stopped) filter->Stop();
  // Moved out before the erase, which invalidates `found`; the moved reference keeps the filter
  // alive until Detach has finished.
  Member member = std::move(*found);
  members_.erase(found);
  Detach(std::move(member));
  return S_OK;
}

HRESULT FilterGraph::EnumFilters(IEnumFilters** filters) {
  CAutoLock lock(&lock_);
  return WithoutExceptions(E_OUTOFMEMORY, [&] {
    // The enumerator gets its own list of references, so filters added or removed later do not
    // disturb a walk.
    std::vector<ComRef<IBaseFilter>> list;
    for (const Member& member : members_) list.push_back(member.filter);
    return FilterEnumerator::Make(std::move(list), filters);
  });
}

HRESULT FilterGraph::FindFilterByName(LPCWSTR name, IBaseFilter** filter) {
  if (name == nullptr || filter == nullptr) return E_POINTER;
  CAutoLock lock(&lock_);
  *filter = nullptr;
  for (const Member& member : members_) {
    if (member.name == name) {
      // The caller gets a counted reference of its own; when no name matches exactly, `*filter`
      // stays null.
      return GetInterface(member.filter.Get(), reinterpret_cast<void**>(filter));
    }
  }
  return VFW_E_NOT_FOUND;
}

// Compares filter addresses against members_, so callers hold lock_, as ConnectDirect and Render
// do.
bool FilterGraph::Contains(IPin* pin) const {
  IBaseFilter* filter = FilterOf(pin);
  return std::any_of(members_.begin(), members_.end(),
                     [&](const Member& member) { return member.filter.Get() == filter; });
}

HRESULT FilterGraph::ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) {
  if (output == nullptr || input == nullptr) return E_POINTER;
  CAutoLock lock(&lock_);
  if (!Contains(output) || !Contains(input)) return VFW_E_NOT_IN_GRAPH;
  if (state_ != State_Stopped) return VFW_E_WRONG_STATE;
  PIN_DIRECTION direction;
  if (FAILED(output->QueryDirection(&direction)) || direction != PINDIR_OUTPUT) {
    return VFW_E_INVALID_DIRECTION;
  }
  return output->Connect(input, type);
}

HRESULT FilterGraph::Reconnect(IPin*) { return E_NOTIMPL; }

HRESULT FilterGraph::Disconnect(IPin* pin) {
  if (pin == nullptr) return E_POINTER;
  CAutoLock lock(&lock_);
  if (state_ != State_Stopped) return VFW_E_WRONG_STATE;
  return pin->Disconnect();
}

// Tries each converter between the two pins and returns at the first that connects on both sides,
// which then stays in the graph. Connect calls it with lock_ held, and AddFilter and RemoveFilter
// lock again, which CCritSec allows on the same thread.
HRESULT FilterGraph::ConnectThroughConverters(IPin* output, IPin* input) {
  for (const ConverterClass& converterClass : Converters()) {
    ComRef<IBaseFilter> converter;
    if (FAILED(converterClass.create(converter.Put()))) continue;
    if (FAILED(AddFilter(converter.Get(), converterClass.name))) continue;
    const ComRef<IPin> converterInput = FirstPin(*converter, PINDIR_INPUT);
    const ComRef<IPin> converterOutput = FirstPin(*converter, PINDIR_OUTPUT);
    if (converterInput && converterOutput &&
        SUCCEEDED(output->Connect(converterInput.Get(), nullptr))) {
      if (SUCCEEDED(converterOutput->Connect(input, nullptr))) return S_OK;
    }
    // Detach inside RemoveFilter also frees `output` if its half had connected, so the next
    // converter can try it.
    RemoveFilter(converter.Get());
  }
  return VFW_E_CANNOT_CONNECT;
}

HRESULT FilterGraph::Connect(IPin* output, IPin* input) {
  HRESULT result = ConnectDirect(output, input, nullptr);
  if (SUCCEEDED(result)) return S_OK;
  // Only a pair that could connect at all goes through a converter.
  if (result == E_POINTER || result == VFW_E_NOT_IN_GRAPH || result == VFW_E_WRONG_STATE ||
      result == VFW_E_INVALID_DIRECTION || result == VFW_E_ALREADY_CONNECTED) {
    return result;
  }
  CAutoLock lock(&lock_);
  return ConnectThroughConverters(output, input);
}

// Connects to the first member with a free input pin that takes the output, directly or through a
// converter; it adds no renderer of its own.
HRESULT FilterGraph::Render(IPin* output) {
  if (output == nullptr) return E_POINTER;
  CAutoLock lock(&lock_);
  if (!Contains(output)) return VFW_E_NOT_IN_GRAPH;
  IBaseFilter* own = FilterOf(output);
  // A copy, as connecting may add converters to the members.
  const std::vector<Member> members = members_;
  for (const Member& member : members) {
    if (member.filter.Get() == own) continue;
    // The predicate does the connecting as a side effect, so a pin that FindPin returns is already
    // connected.
    const ComRef<IPin> taken = FindPin(*member.filter, PINDIR_INPUT, [&](IPin& pin) {
      return !ConnectedPin(pin) && SUCCEEDED(Connect(output, &pin));
    });
    if (taken) return S_OK;
  }
  return VFW_E_CANNOT_RENDER;
}

}  // namespace platform::dshow
