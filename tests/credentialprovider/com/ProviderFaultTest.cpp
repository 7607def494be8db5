// Each call of the system provider failing in turn: the provider answers the
// failure where it must, reports only the tiles it wrapped, and leaves
// nothing alive behind (the fixture and the leak sanitizer check).
#include "credentialprovider/com/ComObjectsTest.h"
#include "support/FailingHeap.h"

namespace comtests {
namespace {

using logonuihost::FakeFailure;
using logonuihost::kAnyTile;

constexpr DWORD kNoDefault = CREDENTIAL_PROVIDER_NO_DEFAULT;
// Outputs the provider did not write keep the test's marker.
constexpr DWORD kUntouched = 99;

struct FaultCase {
  const char* name;
  FakeFailure failure;
  // Armed before SetUsageScenario, or after the set-up.
  bool duringSetUp;
  HRESULT setUp;
  HRESULT enumeration;
  DWORD count;
  DWORD defaultTile;
};

const FaultCase kCases[] = {
    {"creation", {"CreateInstance", kAnyTile, E_ACCESSDENIED}, true, E_ACCESSDENIED, E_UNEXPECTED,
     kUntouched, kUntouched},
    {"usage scenario", {"SetUsageScenario", kAnyTile, E_ACCESSDENIED}, true, E_ACCESSDENIED,
     E_UNEXPECTED, kUntouched, kUntouched},
    {"throwing usage scenario", {"SetUsageScenario", kAnyTile, E_FAIL, true}, true, E_FAIL,
     E_UNEXPECTED, kUntouched, kUntouched},
    {"field count", {"GetFieldDescriptorCount", kAnyTile, E_ACCESSDENIED}, false, S_OK,
     E_ACCESSDENIED, kUntouched, kUntouched},
    {"credential count", {"GetCredentialCount", kAnyTile, E_ACCESSDENIED}, false, S_OK,
     E_ACCESSDENIED, kUntouched, kUntouched},
    {"throwing credential count", {"GetCredentialCount", kAnyTile, E_FAIL, true}, false, S_OK,
     E_FAIL, kUntouched, kUntouched},
    // bob's tile 1 was wrapped and filled before tile 2 failed.
    {"tile 2", {"GetCredentialAt", 2, E_ACCESSDENIED}, false, S_OK, S_OK, 2, 1},
    {"throwing tile 2", {"GetCredentialAt", 2, E_FAIL, true}, false, S_OK, S_OK, 2, 1},
    // bob's tile is 1: its password cannot be set, and the delivery is used up.
    {"password", {"SetStringValue", 1, E_ACCESSDENIED}, false, S_OK, S_OK, 3, kNoDefault},
    // bob's name cannot be read: no tile takes the credentials.
    {"user name", {"GetStringValue", 1, E_ACCESSDENIED}, false, S_OK, S_OK, 3, kNoDefault},
    {"throwing user name", {"GetStringValue", 1, E_FAIL, true}, false, S_OK, S_OK, 3, kNoDefault},
};

using ProviderFaultTest = ComObjectsTest;

TEST_F(ProviderFaultTest, EachSystemCallFailingInTurn) {
  for (const FaultCase& c : kCases) {
    SCOPED_TRACE(c.name);
    UseTiles({L"Alice", L"bob", L"carol"});
    Owned<ICredentialProvider> provider = Create<ICredentialProvider>(IID_ICredentialProvider);
    if (c.duringSetUp) system_->Fail(c.failure);
    EXPECT_EQ(provider->SetUsageScenario(CPUS_LOGON, 0), c.setUp);
    if (SUCCEEDED(c.setUp)) {
      EXPECT_EQ(logonuihost::ReadFieldDescriptors(*provider), S_OK);
      Deliver(kBobSid, kBobPassword);
    }
    if (!c.duringSetUp) system_->Fail(c.failure);

    DWORD count = kUntouched, defaultTile = kUntouched;
    BOOL autoLogon = kUntouched;
    EXPECT_EQ(provider->GetCredentialCount(&count, &defaultTile, &autoLogon), c.enumeration);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(defaultTile, c.defaultTile);
    // Every tile reported can be taken.
    for (DWORD index = 0; SUCCEEDED(c.enumeration) && index < count; ++index) {
      ICredentialProviderCredential* tile = nullptr;
      EXPECT_EQ(provider->GetCredentialAt(index, &tile), S_OK);
      if (tile != nullptr) tile->Release();
    }
    provider.reset();
    zandrel::GlimraProvider::ReleaseCurrent();
    EXPECT_EQ(zandrel::ComObjectCount(), 0);
    EXPECT_EQ(system_->LiveObjects(), 0);
  }
}

TEST_F(ProviderFaultTest, RunningOutOfMemoryInTheEnumerationLeavesNothingBehind) {
  Owned<ICredentialProvider> provider = SetUpProvider(CPUS_LOGON);
  ASSERT_EQ(Enumerate(*provider).count, 3u);
  Enumeration e{};
  {
    testsupport::ScopedFailingHeap noMemory;
    e = Enumerate(*provider);
  }
  EXPECT_EQ(e.result, E_OUTOFMEMORY);
  ICredentialProviderCredential* tile = nullptr;
  EXPECT_EQ(provider->GetCredentialAt(0, &tile), E_INVALIDARG) << "the old tiles are gone";
  EXPECT_EQ(Enumerate(*provider).count, 3u) << "and the next enumeration works again";
}

}  // namespace
}  // namespace comtests
