/*
 * Checks the credential wrapper in two settings: placed by hand around a tile of a system provider
 * made through COM, and inside the module for a whole logon. The fixture takes tile 1 from the
 * system provider and then clears the recorded calls, so a test sees just what its own steps
 * cause. The first two tests call Initialize on the wrapper themselves. The last one lets go of
 * the fixture's tile and provider and watches released memory for the password.
 */
#include "com/GlimraCredential.h"

#include <string.h>

#include "credentialprovider/com/ComObjectsTest.h"
#include "credentialprovider/com/CredentialOperations.h"
#include "support/SecretWatch.h"

namespace comtests {
namespace {

using logonuihost::kPasswordField;
using logonuihost::kUserNameField;

class GlimraCredentialTest : public ComObjectsTest {
 protected:
  GlimraCredentialTest() {
    void* made = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_PasswordCredentialProvider, nullptr, CLSCTX_ALL,
                               IID_ICredentialProvider, &made),
              S_OK);
    systemProvider_.reset(static_cast<ICredentialProvider*>(made));
    EXPECT_EQ(systemProvider_->SetUsageScenario(CPUS_LOGON, 0), S_OK);
    ICredentialProviderCredential* bob = nullptr;
    EXPECT_EQ(systemProvider_->GetCredentialAt(1, &bob), S_OK);
    bob_.reset(bob);
    // Comes last so that the set-up calls above don't turn up in a test's first TakeCalls.
    system_->ClearCalls();
  }

  // The system provider's calls since the last look.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls = system_->Calls();
    system_->ClearCalls();
    return calls;
  }

  Owned<ICredentialProvider> systemProvider_;
  Owned<ICredentialProviderCredential> bob_;
  // Declared last and so destroyed first, while the tile and provider it was set up over are still
  // held.
  Owned<zandrel::GlimraCredential> wrapper_{new zandrel::GlimraCredential};
};

TEST_F(GlimraCredentialTest, ForwardsEveryOperationOnceInitialised) {
  for (const Operation& operation : kForwarded) {
    EXPECT_EQ(operation.call(*wrapper_), E_UNEXPECTED) << operation.name;
  }
  // The outputs are null too, yet the missing Initialize is what gets reported; bad arguments give
  // E_INVALIDARG once the wrapper is set up.
  EXPECT_EQ(wrapper_->GetFieldState(0, nullptr, nullptr), E_UNEXPECTED);
  EXPECT_EQ(wrapper_->GetSerialization(nullptr, nullptr, nullptr, nullptr), E_UNEXPECTED);
  EXPECT_TRUE(TakeCalls().empty());

  ASSERT_EQ(wrapper_->Initialize(bob_.get(), kPasswordField), S_OK);
  for (const Operation& operation : kForwarded) {
    // Cleared each time because the free below runs after every operation: a pointer left by an
    // earlier one would be freed twice.
    text = nullptr;
    operation.call(*wrapper_);
    CoTaskMemFree(text);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{operation.systemCall}) << operation.name;
  }
  EXPECT_EQ(wrapper_->GetFieldState(0, nullptr, &interactive), E_INVALIDARG);
  EXPECT_TRUE(TakeCalls().empty());

  // A result of the system credential comes back as it is.
  system_->Fail({"SetDeselected", 1, E_ACCESSDENIED});
  EXPECT_EQ(wrapper_->SetDeselected(), E_ACCESSDENIED);
  // The fourth value makes the fake throw, so E_ACCESSDENIED is lost and the wrapper answers
  // E_FAIL.
  system_->Fail({"SetDeselected", 1, E_ACCESSDENIED, true});
  EXPECT_EQ(wrapper_->SetDeselected(), E_FAIL) << "an exception stops at the wrapper";
  void* other = nullptr;
  EXPECT_EQ(wrapper_->QueryInterface(IID_ICredentialProvider, &other), E_NOINTERFACE);
  EXPECT_EQ(wrapper_->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
}

TEST_F(GlimraCredentialTest, SerialisationReadsThePasswordFieldFirst) {
  ASSERT_EQ(wrapper_->Initialize(bob_.get(), kPasswordField), S_OK);
  ASSERT_EQ(wrapper_->SetStringValue(kPasswordField, kBobPassword), S_OK);
  // Drops the call recorded for SetStringValue, leaving only what GetSerialization causes.
  TakeCalls();
  CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE response{};
  CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION serialization{};
  ASSERT_EQ(wrapper_->GetSerialization(&response, &serialization, nullptr, nullptr), S_OK);
  EXPECT_EQ(response, CPGSR_RETURN_CREDENTIAL_FINISHED);
  const std::vector<std::string> expected = {"GetStringValue tile 1 1", "GetSerialization tile 1"};
  EXPECT_EQ(TakeCalls(), expected);
  explicit_bzero(serialization.rgbSerialization, serialization.cbSerialization);
  CoTaskMemFree(serialization.rgbSerialization);
}

TEST_F(GlimraCredentialTest, NoCopyOfTheDeliveredPasswordOutlivesTheLogon) {
  // The fixture's own system provider is not the one the module wraps.
  bob_.reset();
  // Both references go before the watch starts, tile first.
  systemProvider_.reset();
  testsupport::ScopedSecretWatch watch({kBobPassword});
  {
    Owned<ICredentialProvider> provider = SetUpProvider(CPUS_LOGON);
    Deliver(kBobSid, kBobPassword);
    const Enumeration e = Enumerate(*provider);
    ASSERT_TRUE(e.autoLogon);
    ICredentialProviderCredential* tile = nullptr;
    ASSERT_EQ(provider->GetCredentialAt(e.defaultTile, &tile), S_OK);
    CREDENTIAL_PROVIDER_GET_SERIALIZATION_RESPONSE response{};
    CREDENTIAL_PROVIDER_CREDENTIAL_SERIALIZATION serialization{};
    ASSERT_EQ(tile->GetSerialization(&response, &serialization, nullptr, nullptr), S_OK);
    ASSERT_EQ(response, CPGSR_RETURN_CREDENTIAL_FINISHED);
    // The buffer is the test's to free; wiping it first keeps this release from counting as a copy
    // left by the module.
    explicit_bzero(serialization.rgbSerialization, serialization.cbSerialization);
    CoTaskMemFree(serialization.rgbSerialization);
    tile->Release();
    provider.reset();
    // The reset above drops the test's reference only. The module's current provider must go as
    // well before the copies are counted.
    zandrel::GlimraProvider::ReleaseCurrent();
  }
  EXPECT_EQ(watch.ReleasedCopies(), 0u);
}

}  // namespace
}  // namespace comtests
