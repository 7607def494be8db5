// Creating and opening objects of the shared namespace by name, with the
// naming rules, access lists and privilege of platform/WinSynch.h.
#pragma once

#include <functional>

#include "objects/Namespace.h"
#include "platform/WinHandle.h"
#include "platform/WinSecurity.h"

namespace platform::kernel {

// Fills a new object's state; false, with the thread's last error set, when
// the object cannot be made.
using ObjectInitializer = std::function<bool(Namespace& space, ObjectSlot& object)>;

// A handle with `allAccess` to a new object, or to the existing one of the
// name (ERROR_ALREADY_EXISTS as last error then, ERROR_SUCCESS otherwise).
// NULL with the last error set.
HANDLE CreateNamedObject(const SECURITY_ATTRIBUTES* attributes, LPCWSTR name, ObjectKind kind,
                         ACCESS_MASK allAccess, const ObjectInitializer& initialize);

// A handle with `desiredAccess` to the existing object of the name; NULL
// with the last error set.
HANDLE OpenNamedObject(ObjectKind kind, ACCESS_MASK desiredAccess, LPCWSTR name);

}  // namespace platform::kernel
