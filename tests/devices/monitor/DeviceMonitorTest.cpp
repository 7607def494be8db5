// The device monitor: polled arrivals and removals, through direct callbacks
// or the message-only window, letter case, restarts, the ids of reports
// that never reach a callback, and a window that another thread made.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "devices/ScannersTest.h"
#include "monitor/MonitorWindow.h"
#include "platform/WinError.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace devicetest {
namespace {

struct Report {
  LONG kind;
  std::wstring id;
  std::chrono::nanoseconds at;
  bool operator==(const Report& other) const { return kind == other.kind && id == other.id; }
};

// What the system callback heard, from whichever thread.
struct Reports {
  std::mutex lock;
  std::vector<Report> heard;

  std::vector<Report> Copy() {
    std::lock_guard guard(lock);
    return heard;
  }
  std::size_t Count() { return Copy().size(); }
};

void N_STDCALL RecordReport(void* userData, LONG kind, BSTR id) {
  auto* reports = static_cast<Reports*>(userData);
  std::lock_guard guard(reports->lock);
  reports->heard.push_back({kind, id, platform::ReadClock().monotonic});
}

class DeviceMonitorTest : public ScannersTest, public testing::WithParamInterface<bool> {
 protected:
  // The reports go nowhere before they are destroyed.
  void TearDown() override { SetSystemCallback(nullptr, nullptr); }

  void Start(std::vector<std::wstring> ids) {
    InstallScanner("scannerA", "FPSmmA.so");
    SetIds("scannerA", std::move(ids));
    ASSERT_EQ(Init(), S_OK);
    // The manager's routing is replaced by the test's own.
    SetSystemCallback(&reports_, RecordReport);
  }

  // The change, then the platform time until the report came.
  std::chrono::nanoseconds Plug(std::vector<std::wstring> ids, std::size_t expected) {
    const auto from = platform::ReadClock().monotonic;
    SetIds("scannerA", std::move(ids));
    EXPECT_TRUE(PassUntil([&] { return reports_.Count() >= expected; }));
    const std::vector<Report> heard = reports_.Copy();
    return heard.empty() ? std::chrono::nanoseconds::max() : heard.back().at - from;
  }

  Reports reports_;
};

TEST_P(DeviceMonitorTest, ArrivalsAndRemovalsWithinTwoPolls) {
  const bool direct = GetParam();
  Start({L"base"});
  UseDirectCallbacks(direct ? 1 : 0);

  EXPECT_LE(Plug({L"base", L"new"}, 1), 2 * kPollPeriod);
  EXPECT_LE(Plug({L"new"}, 2), 2 * kPollPeriod);
  EXPECT_EQ(reports_.Copy(), (std::vector<Report>{{0, L"new", {}}, {1, L"base", {}}}));
  // A removal is reported before the list drops its id (a report sent
  // directly may reach the test first): the list follows within the poll.
  LONG count = 0;
  EXPECT_TRUE(PassUntil([&] { return GetDeviceCount(&count) == S_OK && count == 1; }))
      << count;
}

INSTANTIATE_TEST_SUITE_P(DirectAndThroughTheWindow, DeviceMonitorTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Direct" : "Window"; });

class DeviceMonitorQuietTest : public DeviceMonitorTest {};

TEST_F(DeviceMonitorQuietTest, IdsThatDifferInCaseAreTheSameDevice) {
  Start({L"Reader"});
  SetIds("scannerA", {L"READER"});
  EXPECT_FALSE(PassUntil([&] { return reports_.Count() > 0; }, 3 * kPollPeriod));
}

TEST_F(DeviceMonitorQuietTest, WithoutModulesNothingIsListedOrReported) {
  ASSERT_EQ(Init(), S_OK);
  SetSystemCallback(&reports_, RecordReport);
  EXPECT_FALSE(PassUntil([&] { return reports_.Count() > 0; }, 3 * kPollPeriod));
  LONG count = -1;
  ASSERT_EQ(GetDeviceCount(&count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(DeviceMonitorQuietTest, StopThenStartPollsAgain) {
  Start({});
  ASSERT_EQ(Terminate(), S_OK);
  ASSERT_EQ(Init(), S_OK);
  SetSystemCallback(&reports_, RecordReport);
  EXPECT_LE(Plug({L"again"}, 1), 2 * kPollPeriod);
}

TEST_F(DeviceMonitorQuietTest, ReplacingTheCallbackWaitsForAReportInFlight) {
  Start({});
  struct Blocking {
    std::atomic<int> stage = 0;
  };
  auto* blocking = new Blocking;
  SetSystemCallback(blocking, [](void* userData, LONG, BSTR) {
    auto* self = static_cast<Blocking*>(userData);
    self->stage = 1;
    while (self->stage == 1) platform::PassTime(10ms);
  });
  SetIds("scannerA", {L"slow"});
  ASSERT_TRUE(PassUntil([&] { return blocking->stage == 1; }));
  // Once the callback is replaced its data may go: the report still running
  // must have finished by then.
  std::thread replace([blocking] {
    SetSystemCallback(nullptr, nullptr);
    delete blocking;
  });
  platform::PassTime(kPollPeriod);
  blocking->stage = 2;
  replace.join();
}

TEST_F(DeviceMonitorQuietTest, ReportsQueuedAtStopAreFreed) {
  // Posted to the window but never pumped: Stop frees their ids (the leak
  // checker of the sanitizer build sees any that stays).
  Start({});
  UseDirectCallbacks(0);
  SetIds("scannerA", {L"queued"});
  platform::PassTime(3 * kPollPeriod);
  SetIds("scannerA", {});
  platform::PassTime(3 * kPollPeriod);
  ASSERT_EQ(Terminate(), S_OK);
  EXPECT_EQ(reports_.Count(), 0u);
  EXPECT_EQ(NTestPostedReportCount(), 0u) << "a queued report's id was never freed";
}

// The monitor's window belongs to the thread that started the monitor; a
// stop on another thread has that thread destroy it as it pumps, rather
// than leaving it until the thread ends.
TEST_F(DeviceMonitorQuietTest, AStopOnAnotherThreadHasTheWindowsThreadDestroyIt) {
  InstallScanner("scannerA", "FPSmmA.so");
  Edit("scannerA", [](ScannerModuleScript& s) { s.statusWindow = true; });
  std::atomic<HWND> window = nullptr;
  std::atomic<bool> end = false;
  std::thread owner([&] {
    ASSERT_EQ(FPScannerManInitialize(), N_OK);
    Edit("scannerA", [&window](ScannerModuleScript& s) { window = s.window; });
    PassUntil([&] { return end.load(); }, 600 * kPollPeriod);
  });
  ASSERT_TRUE(PassUntil([&] { return window.load() != nullptr; }));
  FPScannerManUninitialize();
  const bool gone = PassUntil([&] { return !IsWindow(window); });
  end = true;
  owner.join();
  EXPECT_TRUE(gone) << "the window waited for its thread's end";
}

// A stop on another thread than the window's leaves the window to its own
// thread. The reports still queued for it reach no callback, neither one
// set since when that thread pumps again, nor any when it ends without
// pumping: the window then goes with the thread, which drops its queue, and
// the reports' ids are freed all the same (the leak check says so).
class QueuedAtAStopTest : public DeviceMonitorTest {};

TEST_P(QueuedAtAStopTest, ReportsAreNeverDeliveredAndTheirIdsFreed) {
  const bool pumpsAgain = GetParam();
  InstallScanner("scannerA", "FPSmmA.so");
  SetIds("scannerA", {});
  std::atomic<int> stage = 0;
  std::thread owner([&] {
    // The window is this thread's.
    if (Init() != S_OK) return;
    UseDirectCallbacks(0);
    SetIds("scannerA", {L"queued"});
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    MSG message{};
    while (!PeekMessageW(&message, nullptr, SCANNER_MONITOR_MESSAGE, SCANNER_MONITOR_MESSAGE,
                         PM_NOREMOVE) &&
           std::chrono::steady_clock::now() < giveUp) {
      platform::PassTime(20ms);
    }
    stage = 1;
    while (stage != 2 && std::chrono::steady_clock::now() < giveUp) platform::PassTime(20ms);
    if (!pumpsAgain) return;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  });
  EXPECT_TRUE(PassUntil([&] { return stage == 1; }));
  EXPECT_EQ(Terminate(), S_OK);
  SetSystemCallback(&reports_, RecordReport);
  stage = 2;
  owner.join();
  EXPECT_EQ(reports_.Count(), 0u);
  // The table of posted ids is never destroyed, so the leak check counts
  // what stays in it as kept: it must be empty.
  EXPECT_EQ(NTestPostedReportCount(), 0u) << "a queued report's id was never freed";
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a queued report's id leaked";
#endif
}

INSTANTIATE_TEST_SUITE_P(WindowsThread, QueuedAtAStopTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "PumpsAgain" : "Ends"; });

}  // namespace
}  // namespace devicetest
