// The class objects registered at run time, beside the layer's own classes.
#pragma once

#include "platform/ObjIdl.h"

namespace platform::com {

// Makes an object through the class object registered for `classId`;
// REGDB_E_CLASSNOTREG when there is none.
HRESULT CreateRegisteredInstance(REFCLSID classId, REFIID interfaceId, void** object);

}  // namespace platform::com
