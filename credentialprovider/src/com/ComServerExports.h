// The module's exports of an in-process COM server.
#pragma once

#include "credentialprovider/FlatExports.h"
#include "platform/WinCom.h"

// The class object for either of the module's class identifiers;
// CLASS_E_CLASSNOTAVAILABLE for another.
GLIMRA_CREDENTIAL_PROVIDER_API HRESULT DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object);
// S_FALSE while a provider, a credential or a server lock is alive.
GLIMRA_CREDENTIAL_PROVIDER_API HRESULT DllCanUnloadNow();
