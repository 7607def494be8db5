/*
 * Checks that each thread gets its own COM initializer, which enters a single-threaded apartment
 * once and can try again after a failure. Apartments belong to threads, so the tests that enter
 * one do it on a thread that starts without any.
 */
#include <gtest/gtest.h>

#include "unmanaged/WrapperFailureTest.h"
#include "unmanaged/accounts/NewThread.h"
#include "platform/WinCom.h"
#include "unmanaged/accounts/WinCOMInitializer.h"

namespace {

using namespace zandrel;

using accountstest::OnNewThread;

// Whether the calling thread is in a single-threaded apartment, judged by
// what another call for a multi-threaded one answers.
bool InSingleThreadedApartment() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // A successful probe took a reference and must give it back, or the probe itself would leave the
  // thread in an apartment.
  if (SUCCEEDED(result)) CoUninitialize();
  return result == RPC_E_CHANGED_MODE;
}

class WinCOMInitializerTest : public testsupport::WrapperFailureTest {};

TEST_F(WinCOMInitializerTest, EachThreadHasItsOwnInitializer) {
  WinCOMInitializer* mine = WinCOMInitializer::ForCurrentThread();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(WinCOMInitializer::ForCurrentThread(), mine);
  OnNewThread([mine] {
    WinCOMInitializer* theirs = WinCOMInitializer::ForCurrentThread();
    EXPECT_NE(theirs, nullptr);
    // The first thread is waiting in join, so its initializer still exists and its address cannot
    // have been reused.
    EXPECT_NE(theirs, mine);
  });
}

TEST_F(WinCOMInitializerTest, InitializingEntersASingleThreadedApartmentOnce) {
  OnNewThread([] {
    WinCOMInitializer::InitializeForThread();
    EXPECT_TRUE(InSingleThreadedApartment());
    // A second call does not enter again: one undoing leaves the apartment.
    WinCOMInitializer::InitializeForThread();
    CoUninitialize();
    EXPECT_FALSE(InSingleThreadedApartment());
  });
}

TEST_F(WinCOMInitializerTest, AMultiThreadedApartmentFailsAndTheNextCallTriesAgain) {
  // The throw-site trace is kept per thread, so ExpectFailure has to run on the thread where the
  // call throws.
  OnNewThread([this] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    ExpectFailure(
        [] { WinCOMInitializer::ForCurrentThread()->Initialize(); },
        {"zandrel::WinCOMInitializer::Initialize", "WinCOMInitializer.cpp", "WinAPIException",
         "MsgId = Exception::Win32APIError::-2147417850, ${ErrorCode} = -2147417850, "
         "${Function} = CoInitializeEx, ${ErrorDescription} = Cannot change thread "
         "mode after it is set.\r\n",
         2});
    // Leaving the multi-threaded apartment removes the obstacle; Initialize then succeeds only if
    // the failed attempt was not remembered as done.
    CoUninitialize();
    WinCOMInitializer::ForCurrentThread()->Initialize();
    EXPECT_TRUE(InSingleThreadedApartment());
  });
}

}  // namespace
