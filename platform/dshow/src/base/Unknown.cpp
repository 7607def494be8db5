/*
 * Gives COM objects their identity and reference count: owner_ is the outer object if there is
 * one, else the object's own inner_, and the last non-delegating release deletes the object.
 */
#include "platform/FaultSeams.h"
#include "platform/StreamBase.h"

CUnknown::CUnknown(LPCWSTR, IUnknown* outer) : owner_(outer != nullptr ? outer : &inner_) {
  platform::FaultSeamPass(platform::FaultSeam::kComObjectMade);
}

CUnknown::~CUnknown() { platform::FaultSeamPass(platform::FaultSeam::kComObjectDeleted); }

HRESULT CUnknown::NonDelegatingQueryInterface(REFIID interfaceId, void** object) {
  if (object == nullptr) return E_POINTER;
  if (interfaceId == IID_IUnknown) return GetInterface(&inner_, object);
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CUnknown::NonDelegatingAddRef() { return ++references_; }

ULONG CUnknown::NonDelegatingRelease() {
  // Kept in a local because no member may be read after `delete this`.
  const ULONG left = --references_;
  if (left == 0) {
    // A destructor that hands out and drops references to itself must
    // not come back here.
    references_ = 1;
    delete this;
  }
  return left;
}

HRESULT GetInterface(IUnknown* object, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = object;
  object->AddRef();
  return S_OK;
}
