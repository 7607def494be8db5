// The entry of the process's handle table that stands for a handle of a
// shared object: the namespace, the object's slot and serial, the handle's
// reference in the shared table and its access.
#pragma once

#include <initializer_list>
#include <memory>

#include "objects/Namespace.h"
#include "platform/HandleTable.h"

namespace platform::kernel {

class ObjectHandle final : public KernelObject {
 public:
  ObjectHandle(std::shared_ptr<Namespace> space, ObjectKind kind, std::uint32_t object,
               std::uint64_t serial, std::uint32_t reference, ACCESS_MASK access)
      : space_(std::move(space)),
        kind_(kind),
        object_(object),
        serial_(serial),
        reference_(reference),
        access_(access) {}

  // Drops the handle's reference, and the object with its last.
  bool Close() override;

  const std::shared_ptr<Namespace>& Space() const { return space_; }
  ObjectKind Kind() const { return kind_; }
  std::uint32_t Object() const { return object_; }
  // Tells the object apart from a later one in the same slot.
  std::uint64_t Serial() const { return serial_; }
  ACCESS_MASK Access() const { return access_; }
  bool Grants(ACCESS_MASK access) const { return (access & ~access_) == 0; }

  // The object's slot while the handle stands for it; NULL with
  // ERROR_INVALID_HANDLE once the process has let go of the namespace.
  ObjectSlot* Resolve(Namespace::Lock& lock) const;

 private:
  const std::shared_ptr<Namespace> space_;
  const ObjectKind kind_;
  const std::uint32_t object_;
  const std::uint64_t serial_;
  const std::uint32_t reference_;
  const ACCESS_MASK access_;
};

// The entry of a handle of a shared object of one of `kinds`; NULL with
// ERROR_INVALID_HANDLE for any other handle, ERROR_ACCESS_DENIED when the
// handle lacks `access`.
std::shared_ptr<ObjectHandle> FindObjectHandle(HANDLE handle,
                                               std::initializer_list<ObjectKind> kinds,
                                               ACCESS_MASK access);

// A new handle of the calling process to an object (under the lock): a
// reference in the shared table and an entry in the handle table. An object
// left without references is removed. NULL with the last error set.
HANDLE OpenObjectHandle(Namespace::Lock& lock, const std::shared_ptr<Namespace>& space,
                        std::uint32_t object, ACCESS_MASK access);

}  // namespace platform::kernel
