// Makes an object of the layer and hands out the interface asked for; the
// caller's reference is the only one.
#pragma once

#include <new>
#include <utility>

#include "platform/StreamBase.h"

namespace platform::dshow {

template <typename Object, typename... Arguments>
HRESULT MakeObject(REFIID interfaceId, void** out, Arguments&&... arguments) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  auto* made = new (std::nothrow) Object(std::forward<Arguments>(arguments)...);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->NonDelegatingAddRef();
  const HRESULT result = made->NonDelegatingQueryInterface(interfaceId, out);
  made->NonDelegatingRelease();
  return result;
}

template <typename Filter>
HRESULT MakeFilter(IBaseFilter** filter) {
  return MakeObject<Filter>(IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

}  // namespace platform::dshow
