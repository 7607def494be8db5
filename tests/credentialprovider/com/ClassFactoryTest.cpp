/*
 * Drives the module's exported entry points and its class factory the way a COM client does.
 * DllGetClassObject hands out a factory, the factory builds a provider or a filter by interface,
 * and DllCanUnloadNow is compared with what is still alive or locked. The object count and the
 * current provider are shared by the whole process, so each test must bring them back to nothing,
 * which the fixture's destructor checks.
 */
#include "com/ComServerExports.h"

#include "credentialprovider/com/ComObjectsTest.h"
#include "logonuihost/LogonUIHost.h"

namespace comtests {
namespace {

constexpr CLSID kForeignClass = {
    0x12345678, 0x1234, 0x1234, {0x12, 0x34, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}};

using ClassFactoryTest = ComObjectsTest;

TEST_F(ClassFactoryTest, EitherClassYieldsAFactoryThatBuildsByInterface) {
  struct ClassCase {
    const CLSID& classId;
    const IID& interfaceId;
    HRESULT expected;
  };
  const ClassCase classes[] = {
      {logonuihost::kModuleProviderClass, IID_IClassFactory, S_OK},
      {logonuihost::kModuleProviderClass, IID_IUnknown, S_OK},
      {logonuihost::kModuleFilterClass, IID_IClassFactory, S_OK},
      {logonuihost::kModuleFilterClass, IID_IUnknown, S_OK},
      {logonuihost::kModuleFilterClass, IID_ICredentialProvider, E_NOINTERFACE},
      {kForeignClass, IID_IClassFactory, CLASS_E_CLASSNOTAVAILABLE},
  };
  struct InstanceCase {
    bool withOuter;
    const IID& interfaceId;
    HRESULT expected;
  };
  const InstanceCase instances[] = {
      {false, IID_ICredentialProvider, S_OK},
      {false, IID_ICredentialProviderFilter, S_OK},
      {false, IID_IUnknown, E_FAIL},
      {false, IID_ICredentialProviderCredential, E_FAIL},
      {true, IID_ICredentialProvider, CLASS_E_NOAGGREGATION},
  };
  for (const ClassCase& c : classes) {
    SCOPED_TRACE(c.classId.Data1);
    // Starts as a non-null value so that a failed call is seen to clear it.
    void* made = reinterpret_cast<void*>(1);
    ASSERT_EQ(DllGetClassObject(c.classId, c.interfaceId, &made), c.expected);
    if (FAILED(c.expected)) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    Owned<IClassFactory> factory(static_cast<IClassFactory*>(made));
    for (const InstanceCase& i : instances) {
      void* object = reinterpret_cast<void*>(1);
      // Any non-null outer object will do, as aggregation is refused; the factory itself is at
      // hand.
      IUnknown* outer = i.withOuter ? factory.get() : nullptr;
      EXPECT_EQ(factory->CreateInstance(outer, i.interfaceId, &object), i.expected)
          << i.interfaceId.Data1;
      EXPECT_EQ(object != nullptr, SUCCEEDED(i.expected));
      if (object != nullptr) static_cast<IUnknown*>(object)->Release();
    }
  }
  EXPECT_EQ(DllGetClassObject(logonuihost::kModuleProviderClass, IID_IClassFactory, nullptr),
            E_INVALIDARG);
}

TEST_F(ClassFactoryTest, UnloadIsRefusedWhileProvidersCredentialsOrLocksLive) {
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  {
    Owned<ICredentialProvider> provider = Create<ICredentialProvider>(IID_ICredentialProvider);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    // The filter does not hold the module.
    Owned<ICredentialProviderFilter> filter =
        Create<ICredentialProviderFilter>(IID_ICredentialProviderFilter);
  }
  EXPECT_EQ(DllCanUnloadNow(), S_OK);

  // A provider that became current holds itself until it is let go.
  {
    Owned<ICredentialProvider> provider = SetUpProvider(CPUS_LOGON);
    EXPECT_EQ(StandInRecord().settingsInitializations, 1);
  }
  // The local reference is gone by now; the one kept for the current provider still holds the
  // module.
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  zandrel::GlimraProvider::ReleaseCurrent();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);

  void* made = nullptr;
  ASSERT_EQ(DllGetClassObject(logonuihost::kModuleFilterClass, IID_IClassFactory, &made), S_OK);
  Owned<IClassFactory> factory(static_cast<IClassFactory*>(made));
  const LONG before = zandrel::ComObjectCount();
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(zandrel::ComObjectCount(), before + 1);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(zandrel::ComObjectCount(), before);

  // An unlock without a lock takes nothing from a living provider.
  Owned<ICredentialProvider> provider = Create<ICredentialProvider>(IID_ICredentialProvider);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  provider.reset();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  // Had the stray unlock been counted, the count would be -1 once the provider was gone, and this
  // lock would bring it just to 0, with S_OK as the next answer.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "the ignored unlock left no debt";
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
}

TEST_F(ClassFactoryTest, ReferencesAnswerTheCountBeforeAndTheLastReleaseDestroys) {
  Owned<ICredentialProvider> provider = Create<ICredentialProvider>(IID_ICredentialProvider);
  // These objects answer the count before the change, where COM objects usually answer the new
  // one: AddRef goes from 1 to 2 and says 1, Release goes back to 1 and says 2.
  EXPECT_EQ(provider->AddRef(), 1u);
  EXPECT_EQ(provider->Release(), 2u);
  EXPECT_EQ(zandrel::ComObjectCount(), 1);
  // The pointer is taken out of its owner first, so that the deleter does not call Release again
  // on the destroyed object.
  EXPECT_EQ(provider.release()->Release(), 1u);
  EXPECT_EQ(zandrel::ComObjectCount(), 0);
}

}  // namespace
}  // namespace comtests
