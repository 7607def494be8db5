// A stand-in for the system's password credential provider: one field of
// the user name and one of the password, and no tiles. Tests register its
// class object for CLSID_PasswordCredentialProvider, as a logon host would
// find the real one.
#pragma once

#include "platform/CredentialProvider.h"

namespace testsupport {

// The class object: every CreateInstance makes a new provider. It is not
// reference counted: the test owns it and outlives every registration.
class FakePasswordProviderFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override;
  HRESULT LockServer(BOOL) override { return S_OK; }
};

// What the provider was last told.
struct FakePasswordProviderLog {
  CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario = CPUS_INVALID;
  int providersAlive = 0;
};
FakePasswordProviderLog& FakePasswordProviderState();

}  // namespace testsupport
