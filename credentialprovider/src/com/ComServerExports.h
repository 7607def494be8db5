// The module's exports of an in-process COM server.
#pragma once

#include "platform/WinCom.h"

#define GLIMRA_COM_EXPORT extern "C" __attribute__((visibility("default")))

// The class object for either of the module's class identifiers;
// CLASS_E_CLASSNOTAVAILABLE for another.
GLIMRA_COM_EXPORT HRESULT DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object);
// S_FALSE while a provider, a credential or a server lock is alive.
GLIMRA_COM_EXPORT HRESULT DllCanUnloadNow();
