// Small functions for the DirectShow objects the filter's preview and the
// grabber's graph hold: letting go of a held interface, and finding a
// filter's first pin of a direction.
#pragma once

#include "platform/StrmIf.h"

namespace capture::proxy {

template <typename Interface>
void ReleaseAndClear(Interface*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

// The filter's first pin of the direction, with a reference; null when none.
inline IPin* FirstPin(IBaseFilter* filter, PIN_DIRECTION wanted) {
  IEnumPins* pins = nullptr;
  if (FAILED(filter->EnumPins(&pins))) return nullptr;
  IPin* found = nullptr;
  IPin* pin = nullptr;
  while (found == nullptr && pins->Next(1, &pin, nullptr) == S_OK) {
    PIN_DIRECTION direction;
    if (SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted) {
      found = pin;
    } else {
      pin->Release();
    }
  }
  pins->Release();
  return found;
}

}  // namespace capture::proxy
