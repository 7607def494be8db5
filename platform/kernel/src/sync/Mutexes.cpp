/*
 * Creates, opens and releases mutexes whose owner and recursion count live in a namespace slot.
 * Later acquisitions happen in the wait functions, and each release undoes one of them.
 */
#include "objects/Liveness.h"
#include "objects/NamedObjects.h"
#include "objects/ObjectHandle.h"
#include "platform/WinError.h"
#include "platform/WinSynch.h"

using platform::kernel::Namespace;
using platform::kernel::ObjectKind;
using platform::kernel::ObjectSlot;

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name) {
  return platform::kernel::CreateNamedObject(
      attributes, name, ObjectKind::kMutex, MUTEX_ALL_ACCESS, [&](Namespace&, ObjectSlot& object) {
        if (initialOwner) object.mutex.owner = platform::kernel::CurrentThread();
        object.mutex.recursion = initialOwner ? 1 : 0;
        return true;
      });
}

HANDLE OpenMutexW(DWORD desiredAccess, BOOL /*inheritHandle*/, LPCWSTR name) {
  return platform::kernel::OpenNamedObject(ObjectKind::kMutex, desiredAccess, name);
}

BOOL ReleaseMutex(HANDLE mutex) {
  const auto handle = platform::kernel::FindObjectHandle(mutex, {ObjectKind::kMutex}, 0);
  if (handle == nullptr) return FALSE;
  Namespace::Lock lock(*handle->Space());
  ObjectSlot* slot = handle->Resolve(lock);
  if (slot == nullptr) return FALSE;
  // A free mutex has an empty owner, so releasing it fails here and the count can't drop below
  // zero.
  if (slot->mutex.owner != platform::kernel::CurrentThread()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // After two acquisitions the first release only lowers 2 to 1; the second clears the owner and
  // wakes waiters.
  if (--slot->mutex.recursion == 0) {
    slot->mutex.owner = {};
    lock.MarkChanged();
  }
  return TRUE;
}
