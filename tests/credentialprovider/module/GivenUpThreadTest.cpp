// Unloading the module while its UI thread is held where a termination does
// not reach it: the unload gives the thread up after the module's time-out,
// and the module stays pinned, so that the thread, let go afterwards, still
// runs the module's code on the module's objects; loaded again, the module
// comes back whole. A pinned module stays for the life of the process, so
// this runs in a process of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "credentialprovider/FlatExports.h"
#include "credentialprovider/control/ThreadWindows.h"
#include "credentialprovider/module/LoadedModule.h"
#include "platform/Clock.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinModuleEx.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"
#include "platform/WinUser.h"
#include "support/ScopedPlatformRoot.h"

namespace {

// Where the UI thread is held: inside a platform call that the module's code
// made, waiting in host time, which a termination does not end.
struct Hold {
  std::mutex lock;
  std::condition_variable changed;
  std::atomic<DWORD> thread{0};
  bool released = false;
};
Hold hold;

void HoldTheThread() {
  std::unique_lock guard(hold.lock);
  hold.thread = GetCurrentThreadId();
  hold.changed.notify_all();
  hold.changed.wait(guard, [] { return hold.released; });
}

TEST(GivenUpThreadTest, AThreadGivenUpAtUnloadStillFindsTheModuleAndItsObjects) {
  testsupport::ScopedPlatformRoot root;
  platform::SetScreenSize(1024, 768);
  platform::UseScaledClock(100);
  std::optional<cptest::LoadedModule> module{std::in_place};
  const auto start = module->Entry<decltype(StartVistaLogonUIThread)>("StartVistaLogonUIThread");
  ASSERT_NE(start, nullptr);
  // From here on only the UI thread makes fonts: its tile's first one is
  // where it is held.
  platform::ArmFaultSeam(platform::FaultSeam::kGdiFontCreation,
                         {1, platform::SeamScope::kProcess, ERROR_NOT_ENOUGH_MEMORY, &HoldTheThread});
  start();
  ASSERT_TRUE(cptest::Eventually([] { return hold.thread != 0; })) << "the UI thread made no font";

  // The unload waits five seconds for the thread, terminates it, and waits
  // five more for it to wind up.
  const ULONGLONG before = GetTickCount64();
  module.reset();
  EXPECT_GE(GetTickCount64() - before, 10000u);
  platform::DisarmFaultSeam(platform::FaultSeam::kGdiFontCreation);

  HMODULE kept = nullptr;
  const bool mapped = GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(start), &kept);
  // A thread let go into an unmapped module would crash the test; it stays
  // held instead.
  ASSERT_TRUE(mapped) << "the module was unloaded under the thread it gave up";
  EXPECT_EQ(GetModuleHandleW(L"GlimraCredentialProvider"), kept);

  // Let go, the terminated thread winds up through the module's code: its
  // tile, its tile loop, the controller's stop flag, its own object.
  {
    std::lock_guard guard(hold.lock);
    hold.released = true;
  }
  hold.changed.notify_all();
  EXPECT_TRUE(cptest::Eventually([] { return !platform::IsThreadTerminated(hold.thread); }))
      << "the given-up thread did not end once let go";
  EXPECT_TRUE(cptest::OtherThreadsWindows().empty());

  // Loaded again, the module that stayed is set up again, and its unload
  // ends the UI thread it starts, as a first unload does. The unload's
  // waits get ten times the host time, so that a slow build's thread ends
  // within them instead of being given up too.
  platform::UseScaledClock(10);
  module.emplace();
  const auto startAgain = module->Entry<decltype(StartVistaLogonUIThread)>("StartVistaLogonUIThread");
  ASSERT_NE(startAgain, nullptr);
  startAgain();
  ASSERT_NE(cptest::AwaitOtherThreadsWindow(), nullptr) << "the UI thread showed no tile";
  module.reset();
  EXPECT_TRUE(cptest::OtherThreadsWindows().empty()) << "the unload left the UI thread running";
  platform::UseRealClock();
}

}  // namespace
