/*
 * Finds pins by direction, category, major type and connection state, and links filters into a
 * stream with the help of a filter graph. Matches combines the tests, and FindFilterPin counts the
 * pins that pass them. FindPin accepts a pin or a filter as its source, and RenderStream uses it
 * for the first output before it walks on through the filters given. The graph in graph_ is set
 * once, by the caller or on first need, and is then kept.
 */
#include "src/capture/CaptureGraphBuilder.h"

#include "platform/MediaTypeHolder.h"
#include "platform/PinWalk.h"
#include "platform/Uuids.h"
#include "src/base/MakeObject.h"

namespace platform::dshow {

namespace {

// No category asked for means that every pin will do. Once one is asked for, a pin that has no
// property set or does not report its category fails the test.
bool InCategory(IPin& pin, const GUID* category) {
  if (category == nullptr) return true;
  ComRef<IKsPropertySet> properties;
  if (FAILED(pin.QueryInterface(IID_IKsPropertySet, properties.PutVoid()))) return false;
  GUID pinCategory{};
  DWORD returned = 0;
  return SUCCEEDED(properties->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0,
                                   &pinCategory, sizeof pinCategory, &returned)) &&
         pinCategory == *category;
}

// A connected pin carries its connection's type, an open one any type it
// offers.
bool CarriesType(IPin& pin, const GUID* type) {
  // Only the major type is compared, so a request for video takes any video subtype.
  if (type == nullptr) return true;
  CMediaType connection;
  if (SUCCEEDED(pin.ConnectionMediaType(&connection))) return connection.majortype == *type;
  ComRef<IEnumMediaTypes> types;
  if (FAILED(pin.EnumMediaTypes(types.Put()))) return false;
  MediaTypeHolder offered;
  while (types->Next(1, offered.Put(), nullptr) == S_OK) {
    if (offered->majortype == *type) return true;
  }
  return false;
}

// Whether a pin that faces the direction asked for also meets the rest of
// the request.
bool Matches(IPin& pin, const GUID* category, const GUID* type, bool unconnected) {
  // With `unconnected` false, connected and open pins both qualify; it does not ask for connected
  // ones.
  if (unconnected && ConnectedPin(pin)) return false;
  return InCategory(pin, category) && CarriesType(pin, type);
}

// The `index`-th pin of `filter` that matches.
ComRef<IPin> FindFilterPin(IBaseFilter& filter, PIN_DIRECTION direction, const GUID* category,
                           const GUID* type, bool unconnected, int index) {
  return FindPin(filter, direction, [&](IPin& pin) {
    // The index counts down only for pins that match, because && skips the decrement for the
    // others. With index 1 the first match compares 1 and leaves 0, and the second compares 0 and
    // is taken. A negative index finds nothing.
    return Matches(pin, category, type, unconnected) && index-- == 0;
  });
}

class CaptureGraphBuilder final : public CUnknown, public ICaptureGraphBuilder2 {
 public:
  CaptureGraphBuilder() : CUnknown(L"capture graph builder", nullptr) {}
  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID interfaceId, void** object) override {
    if (interfaceId == IID_ICaptureGraphBuilder2) {
      return GetInterface(static_cast<ICaptureGraphBuilder2*>(this), object);
    }
    return CUnknown::NonDelegatingQueryInterface(interfaceId, object);
  }

  HRESULT SetFiltergraph(IGraphBuilder* graph) override {
    if (graph == nullptr) return E_POINTER;
    // A graph that GetFiltergraph made counts too, so a caller's own graph has to be set before
    // anything asks for one.
    if (graph_) return E_UNEXPECTED;
    graph_ = ComRef<IGraphBuilder>(graph);
    return S_OK;
  }

  // Without a graph, one is made and kept.
  HRESULT GetFiltergraph(IGraphBuilder** graph) override {
    if (graph == nullptr) return E_POINTER;
    *graph = nullptr;
    if (!graph_) {
      const HRESULT result = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IGraphBuilder, graph_.PutVoid());
      if (FAILED(result)) return result;
    }
    *graph = ComRef(graph_).Detach();
    return S_OK;
  }

  HRESULT FindInterface(const GUID* category, const GUID* type, IBaseFilter* filter,
                        REFIID interfaceId, void** object) override {
    if (filter == nullptr || object == nullptr) return E_POINTER;
    *object = nullptr;
    // The filter itself is asked before its pins, whatever the category and type.
    if (SUCCEEDED(filter->QueryInterface(interfaceId, object))) return S_OK;
    for (PIN_DIRECTION direction : {PINDIR_OUTPUT, PINDIR_INPUT}) {
      // The walk of the layer, not this builder's FindPin.
      const ComRef<IPin> offering = dshow::FindPin(*filter, direction, [&](IPin& pin) {
        // The query comes last, so only a pin that meets the request can fill `object`. A matching
        // pin without the interface does not end the search.
        return Matches(pin, category, type, false) &&
               SUCCEEDED(pin.QueryInterface(interfaceId, object));
      });
      if (offering) return S_OK;
    }
    return E_NOINTERFACE;
  }

  HRESULT RenderStream(const GUID* category, const GUID* type, IUnknown* source,
                       IBaseFilter* intermediate, IBaseFilter* sink) override {
    if (source == nullptr) return E_POINTER;
    ComRef<IGraphBuilder> graph;
    HRESULT result = GetFiltergraph(graph.Put());
    if (FAILED(result)) return result;
    ComRef<IPin> output;
    // The search takes the first open output that matches. An output already in use is passed
    // over.
    result = FindPin(source, PINDIR_OUTPUT, category, type, TRUE, 0, output.Put());
    if (FAILED(result)) return result;
    for (IBaseFilter* next : {intermediate, sink}) {
      // Both filters are optional. With neither, the loop does nothing and the graph renders the
      // source's pin directly.
      if (next == nullptr) continue;
      const ComRef<IPin> input = FindFilterPin(*next, PINDIR_INPUT, nullptr, nullptr, true, 0);
      if (!input) return VFW_E_NOT_FOUND;
      result = graph->Connect(output.Get(), input.Get());
      if (FAILED(result)) return result;
      // The sink ends the stream, so no output is looked for on it. After an intermediate filter,
      // its first open output becomes the start of the next link.
      if (next == sink) return S_OK;
      output = FindFilterPin(*next, PINDIR_OUTPUT, nullptr, nullptr, true, 0);
      if (!output) return VFW_E_NOT_FOUND;
    }
    // Reached only without a sink: the graph then chooses the rest of the chain.
    return graph->Render(output.Get());
  }

  HRESULT FindPin(IUnknown* source, PIN_DIRECTION direction, const GUID* category, const GUID* type,
                  BOOL unconnected, int index, IPin** pin) override {
    if (source == nullptr || pin == nullptr) return E_POINTER;
    *pin = nullptr;
    ComRef<IPin> asPin;
    if (SUCCEEDED(source->QueryInterface(IID_IPin, asPin.PutVoid()))) {
      // A pin given as the source is the only candidate, so index 0 alone can succeed, and the pin
      // must still meet the whole request.
      if (index != 0 || !Faces(*asPin, direction) ||
          !Matches(*asPin, category, type, unconnected != FALSE)) {
        return E_FAIL;
      }
      *pin = asPin.Detach();
      return S_OK;
    }
    ComRef<IBaseFilter> filter;
    if (FAILED(source->QueryInterface(IID_IBaseFilter, filter.PutVoid()))) return E_NOINTERFACE;
    ComRef<IPin> found =
        FindFilterPin(*filter, direction, category, type, unconnected != FALSE, index);
    if (!found) return E_FAIL;
    *pin = found.Detach();
    return S_OK;
  }

 private:
  ComRef<IGraphBuilder> graph_;
};

}  // namespace

HRESULT CreateCaptureGraphBuilder(REFIID interfaceId, void** object) {
  return MakeObject<CaptureGraphBuilder>(interfaceId, object);
}

}  // namespace platform::dshow
