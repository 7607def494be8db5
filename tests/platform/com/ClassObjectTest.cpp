/*
 * Checks that CoCreateInstance reaches a class object registered by the program, and that the
 * class table and a bind context keep and drop references correctly. One counting factory serves
 * both tests: its count starts at 1 for the test itself, so 2 means that somebody else holds it.
 * The last test covers the edge cases of task memory and needs no apartment.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/com/ComTest.h"
#include "platform/ObjIdl.h"

namespace {

constexpr CLSID kTestClass = {
    0x6B1C0A01, 0x2F4E, 0x4C11, {0x9A, 0x3D, 0x51, 0x22, 0x7E, 0x10, 0x44, 0x09}};

// A class object whose instances are bind contexts, enough to see
// CoCreateInstance go through it.
class ContextFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  // Reaching zero deletes nothing, because the factories live on the tests' stacks and their
  // counts are read after the releases.
  ULONG Release() override { return --references; }
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    if (iid != IID_IBindCtx) return E_NOINTERFACE;
    // The new context's reference passes straight to the caller, who must release it.
    return CreateBindCtx(0, reinterpret_cast<IBindCtx**>(object));
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  std::atomic<ULONG> references{1};
};

class ClassObjectTest : public ComTest {};

TEST_F(ClassObjectTest, ARegisteredClassIsMadeUntilItIsRevoked) {
  ContextFactory factory;
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kTestClass, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                  &cookie),
            S_OK);
  EXPECT_EQ(factory.references, 2u) << "the table holds one reference";
  DWORD second = 0;
  // The refused registration must not keep a reference: after the single revocation below the
  // count is back at 1.
  EXPECT_EQ(CoRegisterClassObject(kTestClass, &factory, CLSCTX_INPROC_SERVER, 0, &second),
            CO_E_OBJISREG);

  void* context = nullptr;
  ASSERT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IBindCtx, &context),
            S_OK);
  static_cast<IBindCtx*>(context)->Release();
  // Every context that allows an in-process server reaches it.
  ASSERT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_ALL, IID_IBindCtx, &context), S_OK);
  static_cast<IBindCtx*>(context)->Release();
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_ALL, IID_IBindCtx, nullptr), E_POINTER);
  // The class was registered for in-process use, so a request for a local server alone does not
  // find it.
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_LOCAL_SERVER, IID_IBindCtx, &context),
            REGDB_E_CLASSNOTREG);

  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(factory.references, 1u);
  // A cookie is good for one revocation.
  EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
  EXPECT_EQ(CoCreateInstance(kTestClass, nullptr, CLSCTX_INPROC_SERVER, IID_IBindCtx, &context),
            REGDB_E_CLASSNOTREG);
}

TEST_F(ClassObjectTest, ABindContextReleasesWhatWasBoundWithIt) {
  // Here the factory is only an object with a visible count; it is never asked to make anything.
  ContextFactory counted;
  IBindCtx* context = nullptr;
  ASSERT_EQ(CreateBindCtx(0, &context), S_OK);
  EXPECT_EQ(context->RegisterObjectBound(&counted), S_OK);
  EXPECT_EQ(counted.references, 2u);
  EXPECT_EQ(context->RevokeObjectBound(&counted), S_OK);
  EXPECT_EQ(context->RevokeObjectBound(&counted), MK_E_NOOBJECT);
  // Bound again so that the context's own release, not a revocation, has to bring the count from 2
  // back to 1.
  EXPECT_EQ(context->RegisterObjectBound(&counted), S_OK);
  context->Release();
  EXPECT_EQ(counted.references, 1u);
  // The reserved argument must be zero. The variable still holds the released context's address,
  // so the null below shows that the failed call overwrote it.
  EXPECT_EQ(CreateBindCtx(1, &context), E_INVALIDARG);
  EXPECT_EQ(context, nullptr);
}

TEST(TaskMemoryTest, EmptyBlocksAreValidAndNullIsFreed) {
  void* block = CoTaskMemAlloc(0);
  EXPECT_NE(block, nullptr);
  CoTaskMemFree(block);
  CoTaskMemFree(nullptr);
}

}  // namespace
