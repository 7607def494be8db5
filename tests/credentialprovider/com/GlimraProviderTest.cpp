#include "com/GlimraProvider.h"

#include "credentialprovider/com/ComObjectsTest.h"

namespace comtests {
namespace {

using logonuihost::kPasswordField;

class GlimraProviderTest : public ComObjectsTest {
 protected:
  std::wstring PasswordOfTile(ICredentialProvider& provider, DWORD index) {
    ICredentialProviderCredential* tile = nullptr;
    EXPECT_EQ(provider.GetCredentialAt(index, &tile), S_OK);
    LPWSTR value = nullptr;
    EXPECT_EQ(tile->GetStringValue(kPasswordField, &value), S_OK);
    // The reference from GetCredentialAt is the caller's to release; the text stays valid after it
    // and is handed on to TakeText.
    tile->Release();
    return TakeText(value);
  }
};

TEST_F(GlimraProviderTest, CredentialsNoTileTakesAreForgottenAndTheFaceTileComesBack) {
  Owned<ICredentialProvider> provider = SetUpProvider(CPUS_LOGON);
  Deliver(kAliceSid, kBobPassword);
  // One delivery raises one change event, which tells the screen to enumerate again.
  EXPECT_EQ(events_.changes, 1);
  EXPECT_EQ(events_.lastContext, 77u);

  // Pass 1 meets a delivery whose user name differs from the tile's by case alone, pass 2 meets
  // none. Both must look the same, with one more UI thread start each: 1, then 2.
  for (int pass = 1; pass <= 2; ++pass) {
    const Enumeration e = Enumerate(*provider);
    EXPECT_EQ(e.result, S_OK);
    EXPECT_EQ(e.count, 3u);
    EXPECT_EQ(e.defaultTile, CREDENTIAL_PROVIDER_NO_DEFAULT);
    EXPECT_FALSE(e.autoLogon);
    EXPECT_EQ(PasswordOfTile(*provider, 0), L"") << "\"Alice\" is not \"alice\"";
    // The first enumeration already let go of the delivery.
    EXPECT_EQ(StandInRecord().uiThreadStarts, pass);
  }
}

TEST_F(GlimraProviderTest, CredentialsForATileFillItsPasswordAndAskForAutoLogon) {
  Owned<ICredentialProvider> provider = SetUpProvider(CPUS_LOGON);
  // The cast goes down to the class first, so that the comparison can convert to the recorded
  // base; the two interfaces of one object may have different addresses.
  EXPECT_EQ(StandInRecord().logonProvider, static_cast<zandrel::GlimraProvider*>(provider.get()));
  Deliver(kBobSid, kBobPassword);

  const Enumeration e = Enumerate(*provider);
  EXPECT_EQ(e.result, S_OK);
  EXPECT_EQ(e.count, 3u);
  EXPECT_EQ(e.defaultTile, 1u);
  EXPECT_TRUE(e.autoLogon);
  EXPECT_EQ(PasswordOfTile(*provider, 1), kBobPassword);
  // A filled tile logs on by itself, so the face-logon UI isn't started.
  EXPECT_EQ(StandInRecord().uiThreadStarts, 0);

  // Nothing is pending any more: the next enumeration has no default and
  // brings the face-logon tile back.
  const Enumeration next = Enumerate(*provider);
  EXPECT_EQ(next.defaultTile, CREDENTIAL_PROVIDER_NO_DEFAULT);
  EXPECT_FALSE(next.autoLogon);
  EXPECT_GT(StandInRecord().uiThreadStarts, 0);
}

TEST_F(GlimraProviderTest, TheUnlockScreenVerifiesTheLockedTilesUser) {
  UseTiles({L"carol"});
  // Set by hand because no filter runs in this test. The enumeration then names the user of the
  // only tile as the account to verify.
  StandInController().SetUnlockMode(zandrel::LogonAppController::kUnlockScenario);
  Owned<ICredentialProvider> provider = SetUpProvider(CPUS_UNLOCK_WORKSTATION);
  const Enumeration e = Enumerate(*provider);
  EXPECT_EQ(e.count, 1u);
  EXPECT_EQ(StandInController().GetAccountToVerify().GetUserName(), L"carol");
  EXPECT_EQ(StandInRecord().uiThreadStarts, 1);
}

TEST_F(GlimraProviderTest, TilesAreReachedOnlyWithinTheEnumeration) {
  Owned<ICredentialProvider> provider = SetUpProvider(CPUS_LOGON);
  ICredentialProviderCredential* tile = nullptr;
  EXPECT_EQ(provider->GetCredentialAt(0, &tile), E_INVALIDARG) << "before any enumeration";
  ASSERT_EQ(Enumerate(*provider).count, 3u);
  EXPECT_EQ(provider->GetCredentialAt(5, &tile), E_INVALIDARG);
  // With three tiles the valid indexes are 0 to 2, so 3 is the first one refused.
  EXPECT_EQ(provider->GetCredentialAt(3, &tile), E_INVALIDARG);
  EXPECT_EQ(provider->GetCredentialAt(0, nullptr), E_INVALIDARG);
  // This reference is from the first enumeration and has to keep the tile usable through the
  // second one and the release of the provider.
  ASSERT_EQ(provider->GetCredentialAt(2, &tile), S_OK);
  // LogonUI may hold a tile past the next enumeration and the provider.
  ASSERT_EQ(Enumerate(*provider).count, 3u);
  provider.reset();
  zandrel::GlimraProvider::ReleaseCurrent();
  LPWSTR value = nullptr;
  EXPECT_EQ(tile->GetStringValue(logonuihost::kUserNameField, &value), S_OK);
  EXPECT_EQ(TakeText(value), L"carol");
  tile->Release();

  void* other = nullptr;
  Owned<ICredentialProvider> second = Create<ICredentialProvider>(IID_ICredentialProvider);
  EXPECT_EQ(second->QueryInterface(IID_ICredentialProviderFilter, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

TEST_F(GlimraProviderTest, AFailingUsageScenarioLeavesNoSystemProviderAndTheCurrentOneStays) {
  Owned<ICredentialProvider> current = SetUpProvider(CPUS_LOGON);
  ASSERT_NE(StandInRecord().logonProvider, nullptr);
  // Kept to show that the failing provider below doesn't replace the current one.
  zandrel::IGlimraLogonProvider* const before = StandInRecord().logonProvider;

  Owned<ICredentialProvider> provider = Create<ICredentialProvider>(IID_ICredentialProvider);
  system_->Fail({"SetUsageScenario", logonuihost::kAnyTile, E_ACCESSDENIED});
  EXPECT_EQ(provider->SetUsageScenario(CPUS_LOGON, 0), E_ACCESSDENIED);
  EXPECT_EQ(StandInRecord().logonProvider, before);

  DWORD count = 0;
  CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR* descriptor = nullptr;
  // Without a system provider each of these calls answers E_UNEXPECTED, even SetSerialization with
  // a null argument.
  EXPECT_EQ(provider->GetFieldDescriptorCount(&count), E_UNEXPECTED);
  EXPECT_EQ(provider->GetFieldDescriptorAt(0, &descriptor), E_UNEXPECTED);
  EXPECT_EQ(Enumerate(*provider).result, E_UNEXPECTED);
  EXPECT_EQ(provider->SetSerialization(nullptr), E_UNEXPECTED);
  EXPECT_EQ(provider->Advise(&events_, 1), E_UNEXPECTED);
  EXPECT_EQ(provider->UnAdvise(), E_UNEXPECTED);
  // Only the current provider's system provider is alive.
  current.reset();
  provider.reset();
  zandrel::GlimraProvider::ReleaseCurrent();
  // The one reference left is the test's own; the refused Advise must not have kept one either.
  EXPECT_EQ(events_.references, 1u) << "every provider let go of LogonUI's events";
}

}  // namespace
}  // namespace comtests
