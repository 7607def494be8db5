/*
 * Tracks each thread's COM entry in a thread-local model and call count, which need no lock. The
 * flag for the security setup belongs to the whole process and is therefore atomic.
 */
#include <atomic>

#include "apartments/Apartment.h"
#include "platform/WinCom.h"

namespace {

struct Apartment {
  DWORD model = COINIT_MULTITHREADED;
  ULONG initializations = 0;
};

thread_local Apartment apartment;
std::atomic<bool> securityInitialized{false};

constexpr DWORD kKnownOptions =
    COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

}  // namespace

namespace platform::com {

bool IsComInitialized() { return apartment.initializations > 0; }

}  // namespace platform::com

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
  if (reserved != nullptr || (coInit & ~kKnownOptions) != 0) return E_INVALIDARG;
  // Only the threading bit picks the model: 0x6 gives 0x2, so a later call with plain 0x2 counts
  // as a repeat.
  const DWORD model = coInit & COINIT_APARTMENTTHREADED;
  if (apartment.initializations == 0) {
    apartment = {model, 1};
    return S_OK;
  }
  // A refused call leaves the count alone, so it must not be paired with CoUninitialize.
  if (model != apartment.model) return RPC_E_CHANGED_MODE;
  ++apartment.initializations;
  return S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  // The model stays behind at count 0, but the next CoInitializeEx overwrites it, so the thread
  // may then enter in another model.
  if (apartment.initializations > 0) --apartment.initializations;
}

HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR, LONG, SOLE_AUTHENTICATION_SERVICE*,
                             void* reserved1, DWORD authenticationLevel, DWORD impersonationLevel,
                             void*, DWORD, void* reserved3) {
  if (!platform::com::IsComInitialized()) return CO_E_NOTINITIALIZED;
  if (reserved1 != nullptr || reserved3 != nullptr ||
      authenticationLevel > RPC_C_AUTHN_LEVEL_PKT_PRIVACY ||
      impersonationLevel > RPC_C_IMP_LEVEL_DELEGATE) {
    return E_INVALIDARG;
  }
  // The exchange tests and sets in one step, so of two racing threads only one gets S_OK. Calls
  // rejected above do not use up that single chance.
  return securityInitialized.exchange(true) ? RPC_E_TOO_LATE : S_OK;
}
