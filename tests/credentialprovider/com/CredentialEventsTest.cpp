/*
 * Checks the events wrapper that stands between a system credential and LogonUI. Advise on the
 * wrapped tile gives the system credential a wrapper in place of LogonUI's events; a call on it is
 * passed on with the wrapped tile named as the credential. UnAdvise or a second Advise detaches
 * the wrapper, after which it answers E_FAIL even if someone still holds it. The recorders'
 * reference counts show that LogonUI's events are let go again.
 */
#include "com/GlimraCredentialEvents.h"

#include "credentialprovider/com/ComObjectsTest.h"
#include "credentialprovider/com/CredentialOperations.h"
#include "com/GlimraCredential.h"

namespace comtests {
namespace {

class CredentialEventsTest : public ComObjectsTest {
 protected:
  CredentialEventsTest() {
    provider_ = SetUpProvider(CPUS_LOGON);
    EXPECT_EQ(Enumerate(*provider_).count, 3u);
    ICredentialProviderCredential* tile = nullptr;
    // Tile 1 is bob's, the same index under which SystemSideEvents looks up the system
    // credential's events.
    EXPECT_EQ(provider_->GetCredentialAt(1, &tile), S_OK);
    tile_.reset(tile);
  }
  ~CredentialEventsTest() override {
    tile_.reset();
    provider_.reset();
    // The recorders start with one reference of their own; more than that here would be a
    // reference that was never given back. The tile and the provider must be released first, as
    // they may still hold one.
    EXPECT_EQ(logonEvents_.references, 1u);
    EXPECT_EQ(secondEvents_.references, 1u);
  }

  // The events the system credential of tile 1 reports to.
  ICredentialProviderCredentialEvents* SystemSideEvents() { return system_->TileEvents(1); }

  RecordingCredentialEvents logonEvents_;
  RecordingCredentialEvents secondEvents_;
  Owned<ICredentialProvider> provider_;
  Owned<ICredentialProviderCredential> tile_;
};

TEST_F(CredentialEventsTest, TheSystemCredentialsEventsNameTheWrapper) {
  ASSERT_EQ(tile_->Advise(&logonEvents_), S_OK);
  ICredentialProviderCredentialEvents* events = SystemSideEvents();
  ASSERT_NE(events, nullptr);
  ASSERT_NE(events, &logonEvents_) << "the system credential gets the wrapper's events";

  int calls = 0;
  for (const auto& [name, call] : kFieldEvents) {
    logonEvents_.credential = nullptr;
    // The system credential names itself; LogonUI hears of the wrapper.
    EXPECT_EQ(call(*events, reinterpret_cast<ICredentialProviderCredential*>(0x5151)), S_FALSE)
        << name;
    EXPECT_EQ(logonEvents_.credential, tile_.get()) << name;
    EXPECT_EQ(logonEvents_.fieldId, 3u) << name;
    EXPECT_EQ(logonEvents_.calls, ++calls) << name;
  }
  HWND owner = nullptr;
  EXPECT_EQ(events->OnCreatingWindow(&owner), S_FALSE);
  EXPECT_EQ(owner, reinterpret_cast<HWND>(0x1234));

  // After UnAdvise a late call from the system credential finds nobody.
  events->AddRef();
  ASSERT_EQ(tile_->UnAdvise(), S_OK);
  EXPECT_EQ(SystemSideEvents(), nullptr);
  EXPECT_EQ(events->SetFieldString(nullptr, 1, L"late"), E_FAIL);
  EXPECT_EQ(events->OnCreatingWindow(&owner), E_FAIL);
  // The one extra call is the OnCreatingWindow made before UnAdvise; the two late calls did not
  // arrive.
  EXPECT_EQ(logonEvents_.calls, calls + 1);
  events->Release();
}

TEST_F(CredentialEventsTest, ASecondAdviseDetachesAndReleasesTheFirst) {
  ASSERT_EQ(tile_->Advise(&logonEvents_), S_OK);
  ICredentialProviderCredentialEvents* first = SystemSideEvents();
  // Keeps the first wrapper alive past the second Advise, so that it can still be called and its
  // address cannot be reused, which the comparison with the second relies on.
  first->AddRef();
  EXPECT_EQ(logonEvents_.references, 2u);

  ASSERT_EQ(tile_->Advise(&secondEvents_), S_OK);
  EXPECT_EQ(logonEvents_.references, 1u) << "LogonUI's first events are let go";
  EXPECT_EQ(first->SetFieldString(nullptr, 1, L"x"), E_FAIL) << "the first wrapper is detached";
  ICredentialProviderCredentialEvents* second = SystemSideEvents();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->SetFieldString(nullptr, 1, L"x"), S_FALSE);
  EXPECT_EQ(secondEvents_.credential, tile_.get());
  first->Release();

  void* other = nullptr;
  EXPECT_EQ(second->QueryInterface(IID_ICredentialProvider, &other), E_NOINTERFACE);
  EXPECT_EQ(second->QueryInterface(IID_ICredentialProviderCredentialEvents, nullptr),
            E_INVALIDARG);
  ASSERT_EQ(tile_->UnAdvise(), S_OK);
}

}  // namespace
}  // namespace comtests
