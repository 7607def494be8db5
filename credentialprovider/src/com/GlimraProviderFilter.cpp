/*
 * Records the unlock or logon mode in the controller, then clears the system password provider's
 * entry in LogonUI's allow list.
 */
#include "com/GlimraProviderFilter.h"

#include "com/ComCallGuard.h"
#include "com/ComModule.h"

namespace zandrel {

HRESULT GlimraProviderFilter::QueryInterface(REFIID interfaceId, void** object) {
  return AnswerInterface(interfaceId, IID_ICredentialProviderFilter, object);
}

HRESULT GlimraProviderFilter::Filter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD,
                                     GUID* providers, BOOL* allow, DWORD providerCount) {
  return GuardComCall(GLIMRA_COM_SITE("zandrel::GlimraProviderFilter::Filter"), [&] {
    if (providerCount > 0 && (providers == nullptr || allow == nullptr)) return E_INVALIDARG;
    // Set even for an empty list, but not after E_INVALIDARG. Every scenario except unlocking
    // counts as logon; GlimraProvider reads the mode when it wraps tiles.
    ComModuleController().SetUnlockMode(scenario == CPUS_UNLOCK_WORKSTATION
                                         ? LogonAppController::kUnlockScenario
                                         : LogonAppController::kLogonScenario);
    for (DWORD i = 0; i < providerCount; ++i) {
      // Other entries keep their value: {TRUE, TRUE} with the password provider second becomes
      // {TRUE, FALSE}.
      if (providers[i] == CLSID_PasswordCredentialProvider) allow[i] = FALSE;
    }
    return S_OK;
  });
}

HRESULT GlimraProviderFilter::UpdateRemoteCredential(
    const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*,
    CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION*) {
  return E_NOTIMPL;
}

}  // namespace zandrel
