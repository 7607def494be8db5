// Walking a filter's pins: the one loop over a filter's pin enumerator, and
// the questions asked of a pin on the way, for the graph, the capture graph
// builder and the code that builds graphs. Every pin and filter comes back
// held, so that no caller counts their references by hand.
#pragma once

#include "platform/ComRef.h"
#include "platform/StrmIf.h"

namespace platform::dshow {

// Whether the pin faces `direction`; false when it cannot tell.
inline bool Faces(IPin& pin, PIN_DIRECTION direction) {
  PIN_DIRECTION faces;
  return SUCCEEDED(pin.QueryDirection(&faces)) && faces == direction;
}

// The filter's pins in the filter's order, until `stop(pin)` is true: that
// pin; empty when none stops the walk or the filter cannot list its pins.
template <typename Stop>
ComRef<IPin> FindPin(IBaseFilter& filter, Stop&& stop) {
  ComRef<IEnumPins> pins;
  if (FAILED(filter.EnumPins(pins.Put()))) return nullptr;
  ComRef<IPin> pin;
  while (pins->Next(1, pin.Put(), nullptr) == S_OK) {
    if (stop(*pin)) return pin;
  }
  return nullptr;
}

// The same over the pins that face `direction`.
template <typename Stop>
ComRef<IPin> FindPin(IBaseFilter& filter, PIN_DIRECTION direction, Stop&& stop) {
  return FindPin(filter, [&](IPin& pin) { return Faces(pin, direction) && stop(pin); });
}

// visit(pin) for each of the filter's pins, in the filter's order.
template <typename Visit>
void ForEachPin(IBaseFilter& filter, Visit&& visit) {
  FindPin(filter, [&](IPin& pin) {
    visit(pin);
    return false;
  });
}

// The same for the pins that face `direction`.
template <typename Visit>
void ForEachPin(IBaseFilter& filter, PIN_DIRECTION direction, Visit&& visit) {
  FindPin(filter, direction, [&](IPin& pin) {
    visit(pin);
    return false;
  });
}

// The filter's first pin that faces `direction`.
inline ComRef<IPin> FirstPin(IBaseFilter& filter, PIN_DIRECTION direction) {
  return FindPin(filter, direction, [](IPin&) { return true; });
}

// The pin at the other end of the pin's connection; empty when unconnected.
inline ComRef<IPin> ConnectedPin(IPin& pin) {
  ComRef<IPin> other;
  if (FAILED(pin.ConnectedTo(other.Put()))) return nullptr;
  return other;
}

// The filter the pin belongs to; empty when the pin does not say.
inline ComRef<IBaseFilter> FilterOfPin(IPin& pin) {
  PIN_INFO info{};
  if (FAILED(pin.QueryPinInfo(&info))) return nullptr;
  return ComRef<IBaseFilter>::Adopt(info.pFilter);
}

}  // namespace platform::dshow
