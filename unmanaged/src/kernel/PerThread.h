// One object per thread, made on first use and deleted when the thread ends.
#pragma once

#include <new>

#include "platform/WinFiberStorage.h"

namespace zandrel {

// The objects are kept in a fiber-local slot of the platform rather than in
// a thread_local of this code: a thread_local with a destructor would keep
// the module that compiles this in mapped for as long as any thread holding
// one lives. The platform deletes each thread's object at its end, and every
// thread's object when the module is freed.
template <typename T>
class PerThread {
 public:
  // Null when the object cannot be made, or once the thread's objects have
  // been deleted at its end.
  static T* Get() noexcept {
    const DWORD slot = Slot();
    if (slot == FLS_OUT_OF_INDEXES) return nullptr;
    if (LPVOID object = FlsGetValue(slot)) return static_cast<T*>(object);
    T* made = new (std::nothrow) T();
    if (made != nullptr && !FlsSetValue(slot, made)) {
      delete made;
      return nullptr;
    }
    return made;
  }

 private:
  static void Delete(LPVOID object) { delete static_cast<T*>(object); }

  static DWORD Slot() noexcept {
    static const DWORD slot = FlsAlloc(&Delete);
    return slot;
  }
};

}  // namespace zandrel
