// The filter LogonUI asks which providers may show tiles: it hides the
// system password provider, whose tiles GlimraProvider shows wrapped, and
// tells the controller whether this is the unlock screen.
#pragma once

#include "com/ReferenceCounted.h"
#include "platform/CredentialProvider.h"

namespace zandrel {

class GlimraProviderFilter final
    : public ReferenceCounted<GlimraProviderFilter, ICredentialProviderFilter> {
 public:
  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  // S_OK; E_INVALIDARG for null arrays with a count above 0.
  HRESULT Filter(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags, GUID* providers,
                 BOOL* allow, DWORD providerCount) override;
  HRESULT UpdateRemoteCredential(const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* remote,
                                 CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* local) override;
};

}  // namespace zandrel
