// The reference counting of the module's COM objects: a new object has the
// count 1, AddRef and Release answer the count before the change, and the
// object is destroyed when the count falls from 1 to 0. (Destroying only on
// a Release below 0 would keep every object alive after its last holder let
// go: each enumeration would leak its wrappers and the system credentials
// they hold.)
#pragma once

#include <atomic>

#include "platform/WinCom.h"

namespace zandrel {

template <typename Derived, typename Interface>
class ReferenceCounted : public Interface {
 public:
  ULONG AddRef() override { return static_cast<ULONG>(references_++); }
  ULONG Release() override {
    const LONG before = references_--;
    if (before == 1) delete static_cast<Derived*>(this);
    return static_cast<ULONG>(before);
  }

 protected:
  ReferenceCounted() = default;
  ~ReferenceCounted() = default;

  // QueryInterface's common answer for an object with one interface besides
  // IUnknown.
  HRESULT AnswerInterface(REFIID asked, REFIID own, void** object) {
    if (object == nullptr) return E_INVALIDARG;
    *object = nullptr;
    if (asked != IID_IUnknown && asked != own) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
  }

 private:
  std::atomic<LONG> references_{1};
};

}  // namespace zandrel
