// Helpers for library code that hands out objects: the test every export
// makes of its handle arguments, and taking and ending ownership.
#pragma once

#include "nbase/NCheck.h"
#include "NObject.h"

namespace nbase {

// -11 for a NULL handle, -10 for a handle whose object is not an instance of
// the expected type, both with the handle argument's name.
inline NResult CheckHandle(HNObject handle, HNType expectedType, const NWChar* nullMessage,
                           const NWChar* wrongTypeMessage, const NWChar* name) {
  if (handle == nullptr) return Fail(N_E_ARGUMENT_NULL, nullMessage, name);
  if (!NTypeIsInstanceOfTypeInternal(expectedType, handle)) {
    return Fail(N_E_ARGUMENT, wrongTypeMessage, name);
  }
  return N_OK;
}

// Makes owner the owner of object. An object has one owner at most.
inline NResult TakeOwnership(HNObject owner, HNObject object) {
  if (object->owner != nullptr) {
    return Fail(N_E_ARGUMENT, u"The specified other object already has an owner");
  }
  object->owner = owner;
  return N_OK;
}

// Frees an object that owner owns; an object it does not own is left alone.
inline void FreeOwned(HNObject owner, HNObject object) {
  if (object == nullptr || object->owner != owner) return;
  object->owner = nullptr;
  NObjectFree(object);
}

}  // namespace nbase

// Returns from the calling function when a handle argument is NULL or of
// another type, with messages such as "hImage is NULL" and "hImage type is
// not the one that is expected".
#define N_CHECK_HANDLE(handle, expectedType)                                            \
  do {                                                                                  \
    const NResult nHandleResult_ = ::nbase::CheckHandle(                                \
        (handle), (expectedType), u"" #handle " is NULL",                               \
        u"" #handle " type is not the one that is expected", u"" #handle);              \
    if (NFailed(nHandleResult_)) return nHandleResult_;                                 \
  } while (0)
