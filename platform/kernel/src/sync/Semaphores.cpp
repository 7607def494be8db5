/*
 * Creates semaphores and raises their counts in a namespace slot; the wait functions lower them.
 * Together the checks here keep each count between zero and its maximum.
 */
#include "objects/NamedObjects.h"
#include "objects/ObjectHandle.h"
#include "platform/WinError.h"
#include "platform/WinSynch.h"

using platform::kernel::Namespace;
using platform::kernel::ObjectKind;
using platform::kernel::ObjectSlot;

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount,
                        LPCWSTR name) {
  // The maximum must be at least 1, while an initial count of 0 is valid and makes the first
  // waiter block until a release.
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::kernel::CreateNamedObject(
      attributes, name, ObjectKind::kSemaphore, SEMAPHORE_ALL_ACCESS,
      [&](Namespace&, ObjectSlot& object) {
        object.semaphore = {initialCount, maximumCount};
        return true;
      });
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, PLONG previousCount) {
  const auto handle = platform::kernel::FindObjectHandle(semaphore, {ObjectKind::kSemaphore},
                                                         SEMAPHORE_MODIFY_STATE);
  if (handle == nullptr) return FALSE;
  if (releaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Namespace::Lock lock(*handle->Space());
  ObjectSlot* slot = handle->Resolve(lock);
  if (slot == nullptr) return FALSE;
  // Compared as a difference, so that no sum can pass the 32-bit range.
  if (releaseCount > slot->semaphore.maximum - slot->semaphore.count) {
    // With a count of 3 and a maximum of 5, releasing 3 fails whole: nothing is added and the
    // previous count isn't written.
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  // Read before the addition and under the lock, so no other release or wait comes between.
  if (previousCount != nullptr) *previousCount = slot->semaphore.count;
  slot->semaphore.count += releaseCount;
  lock.MarkChanged();
  return TRUE;
}
