/*
 * Checks the rules of COM apartments and of making objects in them. The apartment tests run on new
 * threads, because the model and the count of initializations belong to a thread and would
 * otherwise carry over from other tests. Security settings are the exception, since they hold for
 * the whole process. The class table tests use the shared fixture, which enters an apartment and
 * checks at its end that no object is left alive.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/ComTest.h"
#include "platform/WbemCli.h"
#include "platform/WinCom.h"

namespace {

// Runs `body` on a thread of its own, whose apartment starts empty.
template <typename Body>
void OnNewThread(Body body) {
  // The join keeps the caller waiting until the body has finished, so a body may use the caller's
  // locals and nested threads run in a fixed order.
  std::thread thread(body);
  thread.join();
}

TEST(ApartmentTest, EachThreadKeepsTheModelOfItsFirstCall) {
  OnNewThread([] {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // S_FALSE still counts as a successful call and needs its own CoUninitialize. The refused call
    // after it does not count, which leaves the total at 2.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    OnNewThread([] { EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); });
    // Two calls counted: the second undoing leaves the thread's apartment.
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    // The count has reached zero, so the thread may now choose the other model.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
    CoUninitialize();  // one too many does nothing
  });
}

TEST(ApartmentTest, ReservedPointersAndUnknownOptionsAreRefused) {
  OnNewThread([] {
    int reserved = 0;
    EXPECT_EQ(CoInitializeEx(&reserved, COINIT_APARTMENTTHREADED), E_INVALIDARG);
    EXPECT_EQ(CoInitializeEx(nullptr, 0x100), E_INVALIDARG);
    // S_OK rather than S_FALSE shows that the two refused calls left the thread without an
    // apartment.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
  });
}

HRESULT InitializeSecurity(DWORD authenticationLevel = RPC_C_AUTHN_LEVEL_PKT) {
  return CoInitializeSecurity(nullptr, -1, nullptr, nullptr, authenticationLevel,
                              RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
}

TEST(ApartmentTest, SecurityIsSetOnceForTheWholeProcess) {
  OnNewThread([] {
    EXPECT_EQ(InitializeSecurity(), CO_E_NOTINITIALIZED);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // Packet privacy is the highest authentication level, so one more is out of range. This
    // refusal does not use up the one allowed setting.
    EXPECT_EQ(InitializeSecurity(RPC_C_AUTHN_LEVEL_PKT_PRIVACY + 1), E_INVALIDARG);
    // The first call of the process may have come from another test.
    const HRESULT first = InitializeSecurity();
    EXPECT_TRUE(first == S_OK || first == RPC_E_TOO_LATE) << first;
    EXPECT_EQ(InitializeSecurity(), RPC_E_TOO_LATE);
    CoUninitialize();
  });
  // A new thread with a new apartment still finds security already set, although the first thread
  // has left its own.
  OnNewThread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(InitializeSecurity(), RPC_E_TOO_LATE);
    CoUninitialize();
  });
}

TEST(ApartmentTest, ObjectsAreMadeOnlyInAnApartment) {
  OnNewThread([] {
    // The pointer starts out non-null, holding its own address, so the null check below proves
    // that the failed call cleared it.
    void* object = &object;
    EXPECT_EQ(CoCreateInstance(CLSID_WbemAdministrativeLocator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IWbemLocator, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
  });
}

class ClassTableTest : public ComTest {};

TEST_F(ClassTableTest, RefusesWhatItCannotMake) {
  constexpr CLSID kUnknownClass = {0x12345678, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
  struct Case {
    const char* name;
    // The identifiers are held by reference, so they must outlive the table; the ones used here
    // are constants.
    const CLSID& classId;
    bool outer;
    DWORD context;
    const IID& interfaceId;
    HRESULT expected;
  };
  const Case cases[] = {
      {"unknown class", kUnknownClass, false, CLSCTX_INPROC_SERVER, IID_IUnknown,
       REGDB_E_CLASSNOTREG},
      {"out of process only", CLSID_WbemAdministrativeLocator, false, CLSCTX_LOCAL_SERVER,
       IID_IWbemLocator, REGDB_E_CLASSNOTREG},
      {"aggregated", CLSID_WbemAdministrativeLocator, true, CLSCTX_INPROC_SERVER, IID_IUnknown,
       CLASS_E_NOAGGREGATION},
      {"another interface", CLSID_WbemAdministrativeLocator, false, CLSCTX_INPROC_SERVER,
       IID_IWbemServices, E_NOINTERFACE},
  };
  // A live object to pass as the outer one in the aggregation case. Its owner releases it when the
  // test body ends, before the fixture counts the objects left.
  Owned<IWbemLocator> outer;
  {
    void* made = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_WbemAdministrativeLocator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IWbemLocator, &made),
              S_OK);
    outer.reset(static_cast<IWbemLocator*>(made));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* object = &object;
    EXPECT_EQ(CoCreateInstance(c.classId, c.outer ? outer.get() : nullptr, c.context, c.interfaceId,
                               &object),
              c.expected);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(CoCreateInstance(CLSID_WbemAdministrativeLocator, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IWbemLocator, nullptr),
            E_POINTER);
}

TEST_F(ClassTableTest, TheLastReleaseDeletesTheObjectOnce) {
  // The count is compared with this starting value, so objects that were already alive do not
  // matter.
  const std::int64_t before = LiveComObjects();
  void* made = nullptr;
  // One allowed context that fits is enough: the class is refused for a local server alone but is
  // made here in process.
  ASSERT_EQ(CoCreateInstance(CLSID_WbemAdministrativeLocator, nullptr,
                             CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown, &made),
            S_OK);
  auto* unknown = static_cast<IUnknown*>(made);
  EXPECT_EQ(LiveComObjects(), before + 1);
  void* locator = nullptr;
  // Creation gave the first reference and this query adds a second to the same object, so AddRef
  // returns 3. The releases then return 2, 1 and 0 whichever interface they go through, and the
  // object is gone only at 0.
  ASSERT_EQ(unknown->QueryInterface(IID_IWbemLocator, &locator), S_OK);
  EXPECT_EQ(unknown->AddRef(), 3u);
  EXPECT_EQ(unknown->Release(), 2u);
  EXPECT_EQ(static_cast<IWbemLocator*>(locator)->Release(), 1u);
  EXPECT_EQ(LiveComObjects(), before + 1);
  EXPECT_EQ(unknown->Release(), 0u);
  EXPECT_EQ(LiveComObjects(), before);
}

}  // namespace
