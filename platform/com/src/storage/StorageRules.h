// The checks every storage call makes on the names and modes it is given,
// before it touches an element.
#pragma once

#include "platform/Storage.h"

namespace platform::com::storage {

// S_OK, STG_E_INVALIDPOINTER for NULL or STG_E_INVALIDNAME.
HRESULT CheckElementName(LPCOLESTR name);
// The mode of a sub-storage; `creating` allows STGM_CREATE.
HRESULT CheckElementMode(DWORD mode, bool creating);
// The mode of a temporary compound file.
HRESULT CheckDocfileMode(DWORD mode);
// Whether a storage opened in `mode` may make elements.
bool AllowsWriting(DWORD mode);

}  // namespace platform::com::storage
