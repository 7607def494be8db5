// What every object of the layer shares: a reference count that deletes the
// object with its last release, the look-up of its one interface, and
// exceptions kept inside the layer.
#pragma once

#include <atomic>
#include <new>
#include <utility>

#include "platform/FaultSeams.h"
#include "platform/WinCom.h"

namespace platform::com {

template <typename Interface, const IID& kInterfaceId>
class ComObject : public Interface {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID interfaceId, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (interfaceId != IID_IUnknown && interfaceId != kInterfaceId) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // The maker holds the first reference. Tests count the objects alive as
  // the seams' made minus deleted.
  ComObject() { FaultSeamPass(FaultSeam::kComObjectMade); }
  virtual ~ComObject() { FaultSeamPass(FaultSeam::kComObjectDeleted); }

 private:
  std::atomic<ULONG> references_{1};
};

// Makes an object and hands out the interface asked for, holding the one
// reference that the caller gets; E_OUTOFMEMORY when it cannot be had.
template <typename Object, typename... Arguments>
HRESULT MakeObject(REFIID interfaceId, void** object, Arguments&&... arguments) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  Object* made = new (std::nothrow) Object(std::forward<Arguments>(arguments)...);
  if (made == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = made->QueryInterface(interfaceId, object);
  made->Release();
  return result;
}

// Runs the body of an interface method: an exception that leaves it (the
// allocations of texts and lists) becomes `failure`.
template <typename Body>
HRESULT WithoutExceptions(HRESULT failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace platform::com
