// The controller's control of the UI thread: one thread however often it is
// started, a stop that ends the open page at its next one-second poll, a
// wait that terminates a thread that does not end, a terminated thread that
// does not wind up given up after the module's time-out, and a thread that
// an exception ended replaced by the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "credentialprovider/control/ThreadWindows.h"
#include "controller/ServiceTest.h"
#include "credentialprovider/GlimraClientAppController.h"
#include "credentialprovider/ThreadSlot.h"
#include "fakepages/FakePages.h"
#include "logonui/GlobalStyleProviderLifetime.h"
#include "logonui/LogonUIMFC_Provider.h"
#include "logonui/ResourceTables.h"
#include "platform/Clock.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinProcess.h"
#include "platform/WinSynch.h"
#include "platform/WinThreads.h"
#include "platform/WinTime.h"
#include "platform/mfc/ModuleState.h"
#include "platform/mfc/WinThread.h"
#include "support/LogRecordCapture.h"
#include "support/Screenshot.h"
#include "unmanaged/exceptions/ExceptionFamily.h"

namespace {

using namespace std::chrono_literals;

HANDLE Duplicate(HANDLE thread) {
  HANDLE copy = nullptr;
  EXPECT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  return copy;
}

DWORD ExitCodeOf(HANDLE thread) {
  DWORD code = STILL_ACTIVE;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  return code;
}

bool HasWindows(DWORD thread) {
  const std::vector<HWND> windows = cptest::OtherThreadsWindows();
  return std::any_of(windows.begin(), windows.end(), [thread](HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == thread;
  });
}

// The module's controller over the real pages, the program's resources
// being the English table. The clock stands still unless the test moves
// it, so that the pages' one-second stop poll runs exactly when the test
// says.
class UIThreadTest : public ServiceTest {
 protected:
  UIThreadTest() {
    StartService();
    platform::RegisterModuleResources(GetModuleHandleW(nullptr), logonui::EnglishResources());
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    zandrel::CreateGlobalStyleProvider();
    platform::UseVirtualClock();
    platform::SetIdleClockAdvance(false);
  }
  ~UIThreadTest() override {
    controller_.StopUIThread();
    platform::AdvanceClock(1s);
    controller_.WaitUIThread(kEndWaitMs);
    platform::SetIdleClockAdvance(true);
    zandrel::DeleteGlobalStyleProvider();
    platform::UnregisterModuleResources(GetModuleHandleW(nullptr));
  }

  void StartService() { service_.emplace(); }
  // The tile, once the UI thread shows it; its thread's id.
  DWORD AwaitTile() {
    const HWND tile = cptest::AwaitOtherThreadsWindow();
    EXPECT_NE(tile, nullptr);
    return GetWindowThreadProcessId(tile, nullptr);
  }
  // Host time: the thread has a poll to run and an end to reach.
  static void AwaitEnd(HANDLE thread) {
    EXPECT_EQ(platform::WaitForThreadEnd(thread, 10000), WAIT_OBJECT_0);
  }

  static constexpr DWORD kEndWaitMs = 5000;
  zandrel::GlimraClientAppController<zandrel::LogonUIMFC_Provider> controller_;
};

TEST_F(UIThreadTest, ASecondStartKeepsTheThreadAndAStopEndsItsPageAtTheNextPoll) {
  controller_.StartUIThread();
  const HANDLE started = controller_.UIThreadHandle();
  const DWORD uiThread = AwaitTile();
  platform::ui::SaveScreenshot("credentialprovider", "ui_thread_tile");

  controller_.StopUIThread();
  controller_.StartUIThread();
  EXPECT_FALSE(controller_.IsStopRequested());
  EXPECT_EQ(controller_.UIThreadHandle(), started);

  const HANDLE watched = Duplicate(started);
  controller_.StopUIThread();
  platform::AdvanceClock(999ms);
  // The stop does not end the thread at once: the open page sees it at its
  // poll. The UI thread is given no host time between the clock's move and
  // this look, so the look cannot tell a poll due at 999 ms from one due at
  // the second; that the thread ends once the second is full shows the
  // poll comes by then.
  EXPECT_EQ(WaitForSingleObject(watched, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  platform::AdvanceClock(1ms);
  AwaitEnd(watched);
  controller_.WaitUIThread(kEndWaitMs);
  EXPECT_FALSE(controller_.HoldsUIThread());
  EXPECT_EQ(ExitCodeOf(watched), 0u);
  EXPECT_FALSE(HasWindows(uiThread));
  CloseHandle(watched);
}

TEST_F(UIThreadTest, AWaitThatRunsOutTerminatesTheThreadAndItsWindowsGo) {
  controller_.StartUIThread();
  const HANDLE watched = Duplicate(controller_.UIThreadHandle());
  const DWORD uiThread = AwaitTile();
  controller_.WaitUIThread(0);
  EXPECT_FALSE(controller_.HoldsUIThread());
  EXPECT_EQ(ExitCodeOf(watched), 1u);
  EXPECT_FALSE(HasWindows(uiThread));
  CloseHandle(watched);
}

TEST_F(UIThreadTest, AWaitWithoutAThreadReturnsAtOnce) {
  controller_.WaitUIThread(INFINITE);
  EXPECT_FALSE(controller_.HoldsUIThread());
}

// The controller over scripted pages, whose steps run on the UI thread.
class UIThreadFailureTest : public ServiceTest {
 protected:
  UIThreadFailureTest() {
    service_.emplace();
    RoadClock();
  }
  ~UIThreadFailureTest() override { controller_.WaitUIThread(kEndWaitMs); }

  fakepages::FakePageFactory& Pages() {
    return static_cast<fakepages::FakePageFactory&>(*controller_.GetLogonUIProvider());
  }
  // Runs a UI thread to its end and gives its exit code.
  DWORD RunThreadToItsEnd() {
    controller_.StartUIThread();
    const HANDLE watched = Duplicate(controller_.UIThreadHandle());
    EXPECT_EQ(platform::WaitForThreadEnd(watched, 10000), WAIT_OBJECT_0);
    const DWORD code = ExitCodeOf(watched);
    CloseHandle(watched);
    return code;
  }

  static constexpr DWORD kEndWaitMs = 5000;
  zandrel::GlimraClientAppController<fakepages::FakePageFactory> controller_;
};

TEST_F(UIThreadFailureTest, AnExceptionEndsTheThreadAndTheNextStartBringsANewOne) {
  testsupport::LogRecordCapture log(root_.Path() + "/records.log");
  // The tile's failure is caught by the tile loop, which shows it; the
  // message page failing too takes the exception out of the loop.
  Pages().Script("VistaLogon", [](zandrel::LogonAppController&, void*) -> std::int32_t {
    throw std::runtime_error("tile failed");
  });
  Pages().Script("Message", [](zandrel::LogonAppController&, void*) -> std::int32_t {
    throw std::runtime_error("message page failed");
  });
  EXPECT_EQ(RunThreadToItsEnd(), 0u);
  EXPECT_TRUE(controller_.IsStopRequested());
  EXPECT_EQ(Pages().LivePages(), 0);

  std::vector<std::string> threadRecords;
  for (const std::string& record : log.Records()) {
    if (record.find("[CGlimraUIThread::OnIdle]: ") != std::string::npos) {
      threadRecords.push_back(record);
    }
  }
  ASSERT_EQ(threadRecords.size(), 2u);
  EXPECT_NE(threadRecords[0].find("]: EXCEPTION CATCHED: \n"), std::string::npos);
  EXPECT_NE(threadRecords[0].find("message page failed"), std::string::npos);
  EXPECT_NE(threadRecords[1].find("]: Exit the thread on exception"), std::string::npos);

  // The ended thread is let go: a new one runs the tile loop again.
  Pages().Script("VistaLogon", [](zandrel::LogonAppController& controller, void*) {
    controller.RequestStop();
    return zandrel::kPageStay;
  });
  EXPECT_EQ(RunThreadToItsEnd(), 0u);
  EXPECT_EQ(std::count(Pages().Events().begin(), Pages().Events().end(), "create VistaLogon"), 2);
}

constexpr zandrel::ThreadSlot::ClearStop kClearStop = &zandrel::LogonAppController::ClearStop;

// A gate a scripted step waits at, in host time, until the test opens it.
struct Gate {
  std::mutex lock;
  std::condition_variable changed;
  bool reached = false;
  bool open = false;

  void Pass() {
    std::unique_lock guard(lock);
    reached = true;
    changed.notify_all();
    changed.wait(guard, [this] { return open; });
  }
  void AwaitReached() {
    std::unique_lock guard(lock);
    changed.wait(guard, [this] { return reached; });
  }
  void Open() {
    std::lock_guard guard(lock);
    open = true;
    changed.notify_all();
  }
};

// Holds the watched thread after its start routine has returned and before
// its handle is signalled: a thread that has taken its stop and is winding
// up. Every other thread passes.
std::atomic<DWORD> threadHeldAtItsEnd{0};
Gate* endGate = nullptr;

void HoldWatchedThreadAtItsEnd() {
  if (GetCurrentThreadId() == threadHeldAtItsEnd) endGate->Pass();
}

// How the first UI thread comes to its end: a stop asked of it, or an
// exception out of its tile loop.
enum class Ending { kStop, kException };

class UIThreadWindUpTest : public UIThreadFailureTest, public testing::WithParamInterface<Ending> {};

// An end and a start in quick order: the thread has taken its stop (asked
// of it, or its own after an exception) and winds up when the start comes,
// so the start cannot keep it; once it has gone a new thread runs the tile
// loop, and it alone.
TEST_P(UIThreadWindUpTest, AStartWhileTheThreadWindsUpLeavesOneThreadRunning) {
  static std::once_flag added;
  std::call_once(added, [] { platform::AddThreadEndHandler(&HoldWatchedThreadAtItsEnd); });
  const bool fails = GetParam() == Ending::kException;
  Gate firstTile;
  Gate secondTile;
  Gate end;
  endGate = &end;
  std::atomic<DWORD> firstThread{0};
  std::atomic<DWORD> secondThread{0};
  Pages().Script("VistaLogon", [&](zandrel::LogonAppController&, void*) {
    firstThread = GetCurrentThreadId();
    firstTile.Pass();
    if (fails) throw std::runtime_error("tile failed");
    return zandrel::kPageStay;
  });
  // The tile loop shows the tile's failure; the message page failing too
  // takes the exception out of the loop.
  if (fails) {
    Pages().Script("Message", [](zandrel::LogonAppController&, void*) -> std::int32_t {
      throw std::runtime_error("message page failed");
    });
  }
  Pages().Script("VistaLogon", [&](zandrel::LogonAppController&, void*) {
    secondThread = GetCurrentThreadId();
    secondTile.Pass();
    return zandrel::kPageStay;
  });
  controller_.StartUIThread();
  const HANDLE first = Duplicate(controller_.UIThreadHandle());
  firstTile.AwaitReached();
  threadHeldAtItsEnd = firstThread.load();

  if (!fails) controller_.StopUIThread();
  firstTile.Open();
  end.AwaitReached();
  // The held thread is let go two seconds of platform time later, well
  // within the start's wait for an ending thread: the start comes while it
  // winds up.
  std::thread releaser([&] {
    Sleep(2000);
    end.Open();
  });
  controller_.StartUIThread();
  releaser.join();
  threadHeldAtItsEnd = 0;

  const bool secondStarted = cptest::Eventually([&] { return secondThread != 0; });
  EXPECT_EQ(platform::WaitForThreadEnd(first, 10000), WAIT_OBJECT_0);
  CloseHandle(first);
  ASSERT_TRUE(secondStarted) << "no UI thread runs after the start";
  EXPECT_NE(secondThread, firstThread);
  EXPECT_FALSE(controller_.IsStopRequested());
  ASSERT_TRUE(controller_.HoldsUIThread());
  EXPECT_EQ(WaitForSingleObject(controller_.UIThreadHandle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(std::count(Pages().Events().begin(), Pages().Events().end(), "create VistaLogon"), 2);

  controller_.StopUIThread();
  secondTile.Open();
  controller_.WaitUIThread(kEndWaitMs);
  endGate = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Endings, UIThreadWindUpTest, testing::Values(Ending::kStop, Ending::kException),
                         [](const testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param == Ending::kStop ? "Stop" : "Exception");
                         });

// A thread object that tells whether its thread ran and whether it is gone.
std::atomic<bool> probeRan{false};
std::atomic<bool> probeDeleted{false};

class ProbeThread final : public CWinThread {
 public:
  ~ProbeThread() override { probeDeleted = true; }
  BOOL InitInstance() override {
    probeRan = true;
    return FALSE;
  }
};

CWinThread* MakeProbe(zandrel::LogonAppController&, std::shared_ptr<zandrel::ThreadEnding>) {
  return new ProbeThread;
}

// A slot that cannot keep its thread's handle could neither wait for that
// thread nor stop it: the thread never runs, its object is deleted, and
// the failure is reported. The next start is as any.
TEST_F(UIThreadFailureTest, AThreadWhoseHandleCannotBeKeptNeverRunsAndIsDeleted) {
  probeRan = false;
  probeDeleted = false;
  zandrel::ThreadSlot slot;
  // The thread keeps its own duplicate first; the slot's is the second.
  platform::ArmFaultSeam(platform::FaultSeam::kDuplicateHandle,
                         {2, platform::SeamScope::kThisThread, ERROR_NOT_ENOUGH_MEMORY, nullptr});
  try {
    slot.Start(&MakeProbe, controller_, kClearStop);
    ADD_FAILURE() << "nothing was thrown";
  } catch (const zandrel::WinAPIException& caught) {
    EXPECT_EQ(caught.GetErrorCode(), static_cast<int>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(caught.GetValue(1), "DuplicateHandle");
  }
  platform::DisarmFaultSeam(platform::FaultSeam::kDuplicateHandle);
  EXPECT_FALSE(slot.Holds());
  EXPECT_TRUE(probeDeleted);
  EXPECT_FALSE(probeRan);

  probeDeleted = false;
  EXPECT_TRUE(slot.Start(&MakeProbe, controller_, kClearStop));
  slot.Wait(kEndWaitMs);
  EXPECT_TRUE(probeRan);
  EXPECT_TRUE(probeDeleted);
}

// A thread object whose thread blocks outside the platform's waits until
// the test lets it go, so that a termination does not end it.
struct Stubborn {
  std::mutex lock;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
};
Stubborn* stubborn = nullptr;

class StubbornThread final : public CWinThread {
 public:
  BOOL InitInstance() override {
    std::unique_lock guard(stubborn->lock);
    stubborn->entered = true;
    stubborn->changed.notify_all();
    stubborn->changed.wait(guard, [] { return stubborn->released; });
    return FALSE;
  }
};

CWinThread* MakeStubborn(zandrel::LogonAppController&, std::shared_ptr<zandrel::ThreadEnding>) {
  return new StubbornThread;
}

// Unloading waits for the real end of a thread it terminated only as long
// as the module waits for its threads, on the platform clock; then it logs
// and goes on.
TEST_F(UIThreadFailureTest, AWaitGivesUpATerminatedThreadThatDoesNotWindUpAfterTheTimeOut) {
  testsupport::LogRecordCapture log(root_.Path() + "/records.log");
  platform::UseVirtualClock();
  Stubborn state;
  stubborn = &state;
  zandrel::ThreadSlot slot;
  ASSERT_TRUE(slot.Start(&MakeStubborn, controller_, kClearStop));
  {
    std::unique_lock guard(state.lock);
    state.changed.wait(guard, [&] { return state.entered; });
  }
  const HANDLE watched = Duplicate(slot.Handle());
  const ULONGLONG start = GetTickCount64();
  std::atomic<ULONGLONG> returnedAt = 0;
  std::thread waiter([&] {
    slot.Wait(0);
    returnedAt = GetTickCount64();
  });
  // The waiter reads the clock as it begins to wait, which the test cannot
  // see, so platform time moves in small steps until the wait gives up; host
  // time runs out only when the wait has no bound.
  const bool gaveUp = cptest::Eventually([&] {
    if (returnedAt != 0) return true;
    platform::AdvanceClock(50ms);
    return false;
  });
  {
    std::lock_guard guard(state.lock);
    state.released = true;
  }
  state.changed.notify_all();
  waiter.join();
  // Host time: the released thread winds up before what it reads goes.
  EXPECT_EQ(platform::WaitForThreadEnd(watched, 10000), WAIT_OBJECT_0);
  CloseHandle(watched);
  ASSERT_TRUE(gaveUp) << "the wait for the terminated thread's end had no bound";
  EXPECT_GE(returnedAt - start, kEndWaitMs);
  EXPECT_FALSE(slot.Holds());
  std::vector<std::string> records;
  for (const std::string& record : log.Records()) {
    if (record.find("[zandrel::ThreadSlot::Wait]: ") != std::string::npos) records.push_back(record);
  }
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].find("The terminated thread did not end in time"), std::string::npos);
  stubborn = nullptr;
}

}  // namespace
