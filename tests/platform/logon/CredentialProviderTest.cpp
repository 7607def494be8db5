// The header comes first: it compiles on its own.
#include "platform/CredentialProvider.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/com/ComTest.h"
#include "platform/logon/FakePasswordProvider.h"

namespace {

// Data4 is printed byte by byte while Data1 to Data3 are printed as numbers, which gives the usual
// braced, upper-case form. That is 38 characters plus the terminator, so 40 are enough.
std::string GuidText(const GUID& guid) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

TEST(CredentialProviderHeader, IdentifiersHaveTheSystemsValues) {
  struct Case {
    const GUID& guid;
    const char* text;
  };
  const Case cases[] = {
      {CPFG_LOGON_USERNAME, "{DA15BBE8-954D-4FD3-B0F4-1FB5B90B174B}"},
      {CPFG_LOGON_PASSWORD, "{60624CFA-A477-47B1-8A8E-3A4A19981827}"},
      {CLSID_PasswordCredentialProvider, "{6F45DC1E-5384-457A-BC13-2CD81B0D28ED}"},
  };
  // Comparing text checks the header's values against independently written strings and makes a
  // mismatch readable in the test output.
  for (const Case& c : cases) EXPECT_EQ(GuidText(c.guid), c.text);

  // The platform's own interface identifiers must not collide with each
  // other or with COM's.
  const GUID* interfaces[] = {&IID_IUnknown,
                              &IID_IClassFactory,
                              &IID_ICredentialProvider,
                              &IID_ICredentialProviderFilter,
                              &IID_ICredentialProviderCredential,
                              &IID_ICredentialProviderCredentialEvents,
                              &IID_ICredentialProviderEvents};
  // Entries are skipped by address, not by value, so two different identifiers that hold the same
  // value still fail.
  for (const GUID* first : interfaces) {
    for (const GUID* second : interfaces) {
      if (first != second) {
        EXPECT_NE(*first, *second) << GuidText(*first);
      }
    }
  }
}

// The factory is a member, so it outlives the test body. It is destroyed before the ComTest base,
// which is why the body has to revoke its registration itself.
class PasswordProviderTest : public ComTest {
 protected:
  testsupport::FakePasswordProviderFactory factory_;
};

TEST_F(PasswordProviderTest, ARegisteredProviderIsReachedThroughCoCreateInstance) {
  void* made = nullptr;
  // With nothing registered the class is unknown, so the success further down can come from the
  // registration alone.
  EXPECT_EQ(CoCreateInstance(CLSID_PasswordCredentialProvider, nullptr, CLSCTX_ALL,
                             IID_ICredentialProvider, &made),
            REGDB_E_CLASSNOTREG);

  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(CLSID_PasswordCredentialProvider, &factory_,
                                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  ASSERT_EQ(CoCreateInstance(CLSID_PasswordCredentialProvider, nullptr, CLSCTX_ALL,
                             IID_ICredentialProvider, &made),
            S_OK);
  // CoCreateInstance hands over one reference, and the owner takes it; provider.reset() gives it
  // back.
  Owned<ICredentialProvider> provider(static_cast<ICredentialProvider*>(made));
  EXPECT_EQ(testsupport::FakePasswordProviderState().providersAlive, 1);
  // The factory makes a second provider for this call, and its refused QueryInterface leads to
  // that provider's destruction. The call may overwrite `made`, but `provider` has already taken
  // the first pointer.
  EXPECT_EQ(CoCreateInstance(CLSID_PasswordCredentialProvider, nullptr, CLSCTX_ALL,
                             IID_ICredentialProviderFilter, &made),
            E_NOINTERFACE);

  // Calls reach the provider through the interface's slots.
  EXPECT_EQ(provider->SetUsageScenario(CPUS_UNLOCK_WORKSTATION, 0), S_OK);
  EXPECT_EQ(testsupport::FakePasswordProviderState().scenario, CPUS_UNLOCK_WORKSTATION);
  DWORD count = 0;
  ASSERT_EQ(provider->GetFieldDescriptorCount(&count), S_OK);
  // Index 1 below is valid only with two fields, so a different count ends the test here.
  ASSERT_EQ(count, 2u);
  CREDENTIAL_PROVIDER_FIELD_DESCRIPTOR* descriptor = nullptr;
  ASSERT_EQ(provider->GetFieldDescriptorAt(1, &descriptor), S_OK);
  EXPECT_EQ(descriptor->cpft, CPFT_PASSWORD_TEXT);
  EXPECT_EQ(descriptor->guidFieldType, CPFG_LOGON_PASSWORD);
  EXPECT_STREQ(descriptor->pszLabel, L"Password");
  // The label is an allocation of its own and its pointer lives in the descriptor, so it is freed
  // first.
  CoTaskMemFree(descriptor->pszLabel);
  CoTaskMemFree(descriptor);

  // The last reference goes while the class object is still registered: a count of 0 shows that
  // the registration keeps no provider alive.
  provider.reset();
  EXPECT_EQ(testsupport::FakePasswordProviderState().providersAlive, 0);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
}

}  // namespace
