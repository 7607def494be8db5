// The locator of the local machine's namespaces, and the services of the
// one it has.
#pragma once

#include "platform/WbemCli.h"

namespace platform::com::wmi {

// The maker of CLSID_WbemAdministrativeLocator in the class table.
HRESULT CreateLocator(REFIID interfaceId, void** object);

}  // namespace platform::com::wmi
