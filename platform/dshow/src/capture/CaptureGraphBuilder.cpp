#include "src/capture/CaptureGraphBuilder.h"

#include "platform/Uuids.h"
#include "src/base/MakeObject.h"

namespace platform::dshow {

namespace {

template <typename Interface>
struct Held {
  Interface* pointer = nullptr;
  ~Held() {
    if (pointer != nullptr) pointer->Release();
  }
  void** Out() { return reinterpret_cast<void**>(&pointer); }
};

bool InCategory(IPin* pin, const GUID* category) {
  if (category == nullptr) return true;
  Held<IKsPropertySet> properties;
  if (FAILED(pin->QueryInterface(IID_IKsPropertySet, properties.Out()))) return false;
  GUID pinCategory{};
  DWORD returned = 0;
  return SUCCEEDED(properties.pointer->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0,
                                           &pinCategory, sizeof pinCategory, &returned)) &&
         pinCategory == *category;
}

// A connected pin carries its connection's type, an open one any type it
// offers.
bool CarriesType(IPin* pin, const GUID* type) {
  if (type == nullptr) return true;
  AM_MEDIA_TYPE connection{};
  if (SUCCEEDED(pin->ConnectionMediaType(&connection))) {
    const bool matches = connection.majortype == *type;
    FreeMediaType(connection);
    return matches;
  }
  Held<IEnumMediaTypes> types;
  if (FAILED(pin->EnumMediaTypes(&types.pointer))) return false;
  AM_MEDIA_TYPE* offered = nullptr;
  bool found = false;
  while (!found && types.pointer->Next(1, &offered, nullptr) == S_OK) {
    found = offered->majortype == *type;
    DeleteMediaType(offered);
  }
  return found;
}

bool Matches(IPin* pin, PIN_DIRECTION direction, const GUID* category, const GUID* type,
             bool unconnected) {
  PIN_DIRECTION pinDirection;
  if (FAILED(pin->QueryDirection(&pinDirection)) || pinDirection != direction) return false;
  if (unconnected) {
    Held<IPin> connected;
    if (SUCCEEDED(pin->ConnectedTo(&connected.pointer))) return false;
  }
  return InCategory(pin, category) && CarriesType(pin, type);
}

// The `index`-th pin of `filter` that matches, referenced.
HRESULT FindFilterPin(IBaseFilter* filter, PIN_DIRECTION direction, const GUID* category,
                      const GUID* type, bool unconnected, int index, IPin** pin) {
  Held<IEnumPins> pins;
  if (FAILED(filter->EnumPins(&pins.pointer))) return E_FAIL;
  IPin* candidate = nullptr;
  while (pins.pointer->Next(1, &candidate, nullptr) == S_OK) {
    if (Matches(candidate, direction, category, type, unconnected) && index-- == 0) {
      *pin = candidate;
      return S_OK;
    }
    candidate->Release();
  }
  return E_FAIL;
}

class CaptureGraphBuilder final : public CUnknown, public ICaptureGraphBuilder2 {
 public:
  CaptureGraphBuilder() : CUnknown(L"capture graph builder", nullptr) {}
  ~CaptureGraphBuilder() override {
    if (graph_ != nullptr) graph_->Release();
  }

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override {
    if (interfaceId == IID_ICaptureGraphBuilder2) {
      return GetInterface(static_cast<ICaptureGraphBuilder2*>(this), object);
    }
    return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
  }

  HRESULT SetFiltergraph(IGraphBuilder* graph) override {
    if (graph == nullptr) return E_POINTER;
    if (graph_ != nullptr) return E_UNEXPECTED;
    graph_ = graph;
    graph_->AddRef();
    return S_OK;
  }

  // Without a graph, one is made and kept.
  HRESULT GetFiltergraph(IGraphBuilder** graph) override {
    if (graph == nullptr) return E_POINTER;
    *graph = nullptr;
    if (graph_ == nullptr) {
      const HRESULT result = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IGraphBuilder, reinterpret_cast<void**>(&graph_));
      if (FAILED(result)) return result;
    }
    return GetInterface(graph_, reinterpret_cast<void**>(graph));
  }

  HRESULT FindInterface(const GUID* category, const GUID* type, IBaseFilter* filter,
                        REFIID interfaceId, void** object) override {
    if (filter == nullptr || object == nullptr) return E_POINTER;
    *object = nullptr;
    if (SUCCEEDED(filter->QueryInterface(interfaceId, object))) return S_OK;
    for (PIN_DIRECTION direction : {PINDIR_OUTPUT, PINDIR_INPUT}) {
      for (int index = 0;; ++index) {
        Held<IPin> pin;
        if (FAILED(FindFilterPin(filter, direction, category, type, false, index, &pin.pointer))) break;
        if (SUCCEEDED(pin.pointer->QueryInterface(interfaceId, object))) return S_OK;
      }
    }
    return E_NOINTERFACE;
  }

  HRESULT RenderStream(const GUID* category, const GUID* type, IUnknown* source,
                       IBaseFilter* intermediate, IBaseFilter* sink) override {
    if (source == nullptr) return E_POINTER;
    Held<IGraphBuilder> graph;
    HRESULT result = GetFiltergraph(&graph.pointer);
    if (FAILED(result)) return result;
    Held<IPin> output;
    result = FindPin(source, PINDIR_OUTPUT, category, type, TRUE, 0, &output.pointer);
    if (FAILED(result)) return result;
    for (IBaseFilter* next : {intermediate, sink}) {
      if (next == nullptr) continue;
      Held<IPin> input;
      if (FAILED(FindFilterPin(next, PINDIR_INPUT, nullptr, nullptr, true, 0, &input.pointer))) {
        return VFW_E_NOT_FOUND;
      }
      result = graph.pointer->Connect(output.pointer, input.pointer);
      if (FAILED(result)) return result;
      if (next == sink) return S_OK;
      output.pointer->Release();
      output.pointer = nullptr;
      if (FAILED(FindFilterPin(next, PINDIR_OUTPUT, nullptr, nullptr, true, 0, &output.pointer))) {
        return VFW_E_NOT_FOUND;
      }
    }
    return graph.pointer->Render(output.pointer);
  }

  HRESULT FindPin(IUnknown* source, PIN_DIRECTION direction, const GUID* category, const GUID* type,
                  BOOL unconnected, int index, IPin** pin) override {
    if (source == nullptr || pin == nullptr) return E_POINTER;
    *pin = nullptr;
    Held<IPin> asPin;
    if (SUCCEEDED(source->QueryInterface(IID_IPin, asPin.Out()))) {
      if (index != 0 || !Matches(asPin.pointer, direction, category, type, unconnected != FALSE)) {
        return E_FAIL;
      }
      *pin = asPin.pointer;
      asPin.pointer = nullptr;
      return S_OK;
    }
    Held<IBaseFilter> filter;
    if (FAILED(source->QueryInterface(IID_IBaseFilter, filter.Out()))) return E_NOINTERFACE;
    return FindFilterPin(filter.pointer, direction, category, type, unconnected != FALSE, index, pin);
  }

 private:
  IGraphBuilder* graph_ = nullptr;  // referenced
};

}  // namespace

HRESULT CreateCaptureGraphBuilder(REFIID interfaceId, void** object) {
  return MakeObject<CaptureGraphBuilder>(interfaceId, object);
}

}  // namespace platform::dshow
