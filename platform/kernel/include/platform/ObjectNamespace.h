// The namespace of kernel objects that processes share: every process whose
// settings name the same folder sees the same named objects and can take
// handles out of the others.
#pragma once

#include <cstddef>

#include "platform/KernelApi.h"

namespace platform {

// The host folder of the namespace. Unset or empty: the folder "objects"
// below the platform root (platform/PlatformRoot.h), so that each test with
// its own root has its own namespace. Read by every call that names an
// object or another process's handle; a handle stays in the namespace it was
// made in. A process that ends lets go of its handles, views and mutexes.
inline constexpr char kObjectsVariable[] = "GLIMRA_PLATFORM_OBJECTS";

// The number of objects alive in the calling process's namespace, after the
// handles and views of processes that ended without closing them have been
// released. 0 when the namespace cannot be opened.
WINKERNELAPI std::size_t LiveObjectCount();

}  // namespace platform
