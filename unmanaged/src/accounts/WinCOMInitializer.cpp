/*
 * Enters a single-threaded COM apartment on the calling thread and sets the process's COM
 * security, once per thread where a per-thread object can be had.
 */
#include "unmanaged/accounts/WinCOMInitializer.h"

#include "kernel/PerThread.h"
#include "platform/WinCom.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

WinCOMInitializer* WinCOMInitializer::ForCurrentThread() noexcept {
  return PerThread<WinCOMInitializer>::Get();
}

void WinCOMInitializer::InitializeForThread() try {
  if (WinCOMInitializer* initializer = ForCurrentThread()) {
    initializer->Initialize();
  } else {
    WinCOMInitializer().Initialize();
  }
}
ZANDREL_CATCH_ALL_TRACE

void WinCOMInitializer::Initialize() try {
  if (initialized_) return;
  const HRESULT entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE means COM was already initialised on this thread in the same mode; a thread in another
  // mode ends in the throw.
  if (entered != S_OK && entered != S_FALSE) {
    ZANDREL_THROW_WINAPI(sites::kWinCOMInitializerInitialize, static_cast<DWORD>(entered),
                         sites::kCoInitializeEx);
  }
  const HRESULT security =
      CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_PKT,
                           RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  // Security is set once per process, so a later thread gets RPC_E_TOO_LATE and goes on with the
  // settings in force.
  if (security != S_OK && security != RPC_E_TOO_LATE) {
    ZANDREL_THROW_WINAPI(sites::kWinCOMInitializerInitialize, static_cast<DWORD>(security),
                         sites::kCoInitializeSecurity);
  }
  // Set last, so that the next call repeats a failed attempt in full.
  initialized_ = true;
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
