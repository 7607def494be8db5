// The fake password provider object: its fields, and one credential per
// tile made when the usage scenario is set and kept until the provider goes.
#pragma once

#include <atomic>
#include <vector>

#include "logonuihost/FakePasswordProvider.h"
#include "platform/ComRef.h"
#include "src/FakeCredential.h"

namespace logonuihost {

// Starts with its creator's single reference and deletes itself when the last one goes, so it must
// be made with new. Its tiles are counted separately and can outlive it.
class FakeProvider final : public ICredentialProvider {
 public:
  explicit FakeProvider(FakePasswordProvider& owner);
  ~FakeProvider();
  FakeProvider(const FakeProvider&) = delete;
  FakeProvider& operator=(const FakeProvider&) = delete;

  HRESULT QueryInterface(REFIID interfaceId, void** object) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;

  HRESULT SetUsageScenario(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario, DWORD flags) override;
  HRESULT SetSerialization(
      const CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION* serialization) override;
  HRESULT Advise(ICredentialProviderEvents* events, UINT_PTR adviseContext) override;
  HRESULT UnAdvise() override;
  HRESULT GetFieldDescriptorCount(DWORD* count) override;
  HRESULT GetFieldDescriptorAt(DWORD index,
                               CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR** descriptor) override;
  HRESULT GetCredentialCount(DWORD* count, DWORD* defaultCredential,
                             BOOL* autoLogonWithDefault) override;
  HRESULT GetCredentialAt(DWORD index, ICredentialProviderCredential** credential) override;

 private:
  // Must outlive this object and its tiles, since all of them report their destruction to it.
  FakePasswordProvider& owner_;
  // The position here is the tile's index at the owner and in GetCredentialAt. SetUsageScenario
  // replaces the whole list.
  std::vector<platform::ComRef<FakeCredential>> tiles_;
  // Set by Advise and let go by UnAdvise or with the provider.
  platform::ComRef<ICredentialProviderEvents> events_;
  // The initial one is the creator's reference, which CreateInstance adopts.
  std::atomic<ULONG> references_{1};
};

}  // namespace logonuihost
