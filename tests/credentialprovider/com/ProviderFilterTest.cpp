/*
 * Runs the filter over a list of the password provider and one other, for four usage scenarios.
 * Only the password provider's entry may be switched off. The same call sets the controller's
 * unlock mode and clears the account to verify, so each case first puts wrong values there.
 */
#include "com/GlimraProviderFilter.h"

#include "credentialprovider/com/ComObjectsTest.h"

namespace comtests {
namespace {

constexpr CLSID kSmartCardProvider = {
    0x8FD7E19C, 0x3BF7, 0x489B, {0xA7, 0x2C, 0x84, 0x6A, 0xB3, 0x67, 0x8C, 0x96}};

using ProviderFilterTest = ComObjectsTest;

TEST_F(ProviderFilterTest, HidesThePasswordProviderAndSetsTheUnlockMode) {
  struct Case {
    CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario;
    std::int32_t unlockMode;
  };
  const Case cases[] = {
      {CPUS_LOGON, 0},
      {CPUS_UNLOCK_WORKSTATION, 1},
      {CPUS_CHANGE_PASSWORD, 0},
      {CPUS_CREDUI, 0},
  };
  Owned<ICredentialProviderFilter> filter =
      Create<ICredentialProviderFilter>(IID_ICredentialProviderFilter);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scenario));
    // Starts from the opposite mode, so logon, which expects 0, begins at 1: the filter has to
    // write the mode in every scenario, not just for unlock.
    StandInController().SetUnlockMode(1 - c.unlockMode);
    StandInController().SetAccountToVerifyByName(L"ann");
    GUID providers[] = {CLSID_PasswordCredentialProvider, kSmartCardProvider};
    // 7 is neither TRUE nor FALSE, so even an entry rewritten as TRUE would be noticed.
    BOOL allow[] = {TRUE, 7};
    EXPECT_EQ(filter->Filter(c.scenario, 0, providers, allow, 2), S_OK);
    EXPECT_EQ(allow[0], FALSE);
    EXPECT_EQ(allow[1], 7) << "another provider's entry stays as it was";
    EXPECT_EQ(StandInController().GetUnlockMode(), c.unlockMode);
    EXPECT_EQ(StandInController().GetAccountToVerify().GetUserName(), L"");
  }

  // No providers: nothing touched; null arrays with a count: refused.
  GUID providers[] = {CLSID_PasswordCredentialProvider};
  BOOL allow[] = {TRUE};
  // The count decides: with 0 the password provider's entry stays TRUE although it is in the
  // array.
  EXPECT_EQ(filter->Filter(CPUS_LOGON, 0, providers, allow, 0), S_OK);
  EXPECT_EQ(allow[0], TRUE);
  EXPECT_EQ(filter->Filter(CPUS_LOGON, 0, nullptr, nullptr, 0), S_OK);
  // Either array missing is enough for a refusal when the count is 1.
  EXPECT_EQ(filter->Filter(CPUS_LOGON, 0, nullptr, allow, 1), E_INVALIDARG);
  EXPECT_EQ(filter->Filter(CPUS_LOGON, 0, providers, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(filter->UpdateRemoteCredential(nullptr, nullptr), E_NOTIMPL);
  void* other = nullptr;
  EXPECT_EQ(filter->QueryInterface(IID_ICredentialProvider, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

}  // namespace
}  // namespace comtests
