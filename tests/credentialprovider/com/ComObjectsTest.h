// The fixture of the COM objects' tests: a platform root with the tiles'
// accounts, a single-threaded apartment, the fake password provider with the
// tiles "Alice", "bob" and "carol", and a provider made by the class
// factory. At the end no object of the module or of the fake provider may
// be left alive.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "credentialprovider/com/ModuleStandIn.h"
#include "com/CClassFactory.h"
#include "com/ComObjectCount.h"
#include "com/GlimraProvider.h"
#include "logonuihost/FakePasswordProvider.h"
#include "logonuihost/FieldDescriptors.h"
#include "platform/WinCom.h"
#include "support/AccountDatabaseFile.h"
#include "support/ScopedPlatformRoot.h"
#include "unmanaged/exceptions/ThrowSiteTrace.h"

namespace comtests {

struct ReleaseInterface {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using Owned = std::unique_ptr<Interface, ReleaseInterface>;

inline constexpr char kTileAccounts[] =
    "user:GLIMRA-PC:alice:S-1-5-21-7-1002::\n"
    "user:GLIMRA-PC:bob:S-1-5-21-7-1003::\n"
    "user:GLIMRA-PC:carol:S-1-5-21-7-1004::\n";
inline constexpr wchar_t kAliceSid[] = L"S-1-5-21-7-1002";
inline constexpr wchar_t kBobSid[] = L"S-1-5-21-7-1003";
// Longer than a string keeps in its own object, so the secret watch sees
// its copies.
inline constexpr wchar_t kBobPassword[] = L"bobs-secret-password-42";

// LogonUI's provider events: counts CredentialsChanged and its context.
class RecordingProviderEvents final : public ICredentialProviderEvents {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT CredentialsChanged(UINT_PTR context) override {
    ++changes;
    lastContext = context;
    return S_OK;
  }

  std::atomic<ULONG> references{1};
  int changes = 0;
  UINT_PTR lastContext = 0;
};

class ComObjectsTest : public ::testing::Test {
 protected:
  ComObjectsTest() {
    testsupport::SeedAccounts(root_.Path(), kTileAccounts);
    EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    UseTiles({L"Alice", L"bob", L"carol"});
    StandInRecord() = {};
    StandInController().SetUnlockMode(zandrel::LogonAppController::kLogonScenario);
    zandrel::ClearThrowSiteTrace();
  }
  ~ComObjectsTest() override {
    zandrel::GlimraProvider::ReleaseCurrent();
    EXPECT_EQ(zandrel::ComObjectCount(), 0) << "a provider or credential was not destroyed";
    EXPECT_EQ(system_->LiveObjects(), 0) << "a system provider or credential was not released";
    CoUninitialize();
    zandrel::ClearThrowSiteTrace();
  }

  // The fake password provider, registered anew with these tiles.
  void UseTiles(std::vector<std::wstring> users) {
    system_.reset();
    system_ = std::make_unique<logonuihost::FakePasswordProvider>(std::move(users));
    EXPECT_EQ(system_->Register(), S_OK);
  }

  template <typename Interface>
  Owned<Interface> Create(REFIID interfaceId) {
    zandrel::CClassFactory* factory = new zandrel::CClassFactory;
    void* made = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, interfaceId, &made), S_OK);
    factory->Release();
    return Owned<Interface>(static_cast<Interface*>(made));
  }

  // A provider set up for the scenario as LogonUI does it: usage scenario,
  // events and the field descriptors.
  Owned<ICredentialProvider> SetUpProvider(CREDENTIAL_PROVIDER_USAGE_SCENARIO scenario) {
    Owned<ICredentialProvider> provider = Create<ICredentialProvider>(IID_ICredentialProvider);
    EXPECT_EQ(provider->SetUsageScenario(scenario, 0), S_OK);
    EXPECT_EQ(provider->Advise(&events_, 77), S_OK);
    EXPECT_EQ(logonuihost::ReadFieldDescriptors(*provider), S_OK);
    return provider;
  }

  // The controller hands a recognised account to its current provider.
  static void Deliver(const wchar_t* sid, const wchar_t* password) {
    zandrel::LogonCredentials credentials;
    credentials.sid = sid;
    credentials.password = zandrel::StringSecured(password);
    ASSERT_NE(StandInRecord().logonProvider, nullptr);
    StandInRecord().logonProvider->OnLogonCredentials(credentials);
  }

  struct Enumeration {
    HRESULT result;
    DWORD count;
    DWORD defaultTile;
    BOOL autoLogon;
  };
  static Enumeration Enumerate(ICredentialProvider& provider) {
    Enumeration e{E_FAIL, 99, 99, 99};
    e.result = provider.GetCredentialCount(&e.count, &e.defaultTile, &e.autoLogon);
    return e;
  }

  static std::wstring TakeText(LPWSTR text) {
    std::wstring copy = text != nullptr ? text : L"(null)";
    CoTaskMemFree(text);
    return copy;
  }

  testsupport::ScopedPlatformRoot root_;
  std::unique_ptr<logonuihost::FakePasswordProvider> system_;
  RecordingProviderEvents events_;
};

}  // namespace comtests
