/*
 * Joins an entry of the process's handle table to a reference in the shared table: opening adds
 * the reference first and the entry second, and closing drops the reference. Using a handle takes
 * two steps: FindObjectHandle checks kind and access from the entry alone, then Resolve confirms
 * under the table's lock that the slot still holds the same object.
 */
#include "objects/ObjectHandle.h"

#include <algorithm>

#include "platform/WinError.h"

namespace platform::kernel {

bool ObjectHandle::Close() {
  Namespace::Lock lock(*space_);
  if (lock.Attached()) space_->DropReference(lock, reference_);
  return true;
}

ObjectSlot* ObjectHandle::Resolve(Namespace::Lock& lock) const {
  if (lock.Attached()) {
    ObjectSlot& slot = lock.Table().objects[object_];
    // The kind alone would pass when an event's slot is reused for another event; the serial tells
    // them apart.
    if (slot.kind == kind_ && slot.serial == serial_) return &slot;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

std::shared_ptr<ObjectHandle> FindObjectHandle(HANDLE handle,
                                               std::initializer_list<ObjectKind> kinds,
                                               ACCESS_MASK access) {
  std::shared_ptr<ObjectHandle> entry = FindHandleOf<ObjectHandle>(handle);
  if (entry == nullptr) return nullptr;
  if (std::ranges::find(kinds, entry->Kind()) == kinds.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!entry->Grants(access)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return entry;
}

HANDLE OpenObjectHandle(Namespace::Lock& lock, const std::shared_ptr<Namespace>& space,
                        std::uint32_t object, ACCESS_MASK access) {
  SharedTable& table = lock.Table();
  const std::uint32_t reference =
      space->AddReference(lock, object, ReferenceKind::kHandle, access, 0);
  if (reference == kNoSlot) {
    // A new object that never got a reference.
    if (table.objects[object].references == 0) space->RemoveObject(lock, object);
    return nullptr;
  }
  HANDLE handle = RegisterHandle(std::make_shared<ObjectHandle>(
      space, table.objects[object].kind, object, table.objects[object].serial, reference, access));
  if (handle == nullptr) {
    // Removes the object as well if this was its only reference.
    space->DropReference(lock, reference);
    return nullptr;
  }
  // Known only after registration, hence the 0 passed above; FindHandle looks references up by
  // this value, and the lock held throughout hides the interim 0.
  table.references[reference].value = reinterpret_cast<std::uintptr_t>(handle);
  return handle;
}

}  // namespace platform::kernel
