/*
 * Tests how the logging core starts, stops and hands entries to its back end. Starts are counted,
 * and only the stop that matches the first start takes the back end away; a failed start counts
 * too and keeps its code. Stopping first withdraws the back end from new statements and then waits
 * for those still using it. The last test holds one statement at that point with a gate, so the
 * order of events does not depend on thread timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "logging/LoggingTestEnvironment.h"
#include "lifetime/ModuleStartHooks.h"
#include "logging/FileBackEnd.h"
#include "logging/LogCore.h"
#include "logging/LogSeverity.h"
#include "platform/Clock.h"
#include "platform/FaultSeams.h"

using logging::IsStarted;
using logging::ShutDown;
using logging::StartUp;

// Only the low four bits count, and values up to 5 pass: 0x26 is 6 and fails, -1 is 15 and fails,
// -16 is 0 and passes.
TEST(LogCore, SeverityCeiling) {
  struct Case {
    std::int32_t severity;
    std::int32_t passes;
  } const cases[] = {
      {0, 1}, {3, 1}, {5, 1}, {6, 0}, {7, 0}, {0x23, 1}, {0x26, 0}, {-1, 0}, {-16, 1}, {15, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logging::SeverityPasses(c.severity), c.passes) << std::hex << c.severity;
  }
}

TEST(LogCore, InitCodeTexts) {
  // Starts with a value that no lookup here returns, so a length left unwritten would show.
  std::uint32_t length = 99;
  EXPECT_STREQ(logging::InitCodeString(-10012, &length), "required resource is already is use");
  EXPECT_EQ(length, 35u);
  EXPECT_STREQ(logging::InitCodeString(0), "operation completed successfully");
  // Two codes share a text; the table is searched in order.
  EXPECT_STREQ(logging::InitCodeString(-20001), "feature intentionally failed");
  // An unknown code gives an empty text and length 0, not a null pointer.
  EXPECT_STREQ(logging::InitCodeString(-9, &length), "");
  EXPECT_EQ(length, 0u);
}

TEST(LogCore, StartsAreCounted) {
  logging::test::ScopedTestEnvironment environment;
  EXPECT_EQ(IsStarted(), 0);
  EXPECT_EQ(logging::BackEndLogEntry(logging::kError, "x", 1), logging::kLogNoBackEnds);
  EXPECT_EQ(StartUp(), 0);
  EXPECT_EQ(StartUp(), 0);
  ShutDown();
  // Two starts and one stop leave one start open, so the back end has to keep working.
  EXPECT_EQ(IsStarted(), 1);
  EXPECT_EQ(logging::FileBackEndSetPath(environment.PathOf("core.log").c_str(), 0, 0, 0), 0);
  EXPECT_GT(logging::BackEndLogEntry(logging::kError, "entry", 5), 0);
  ShutDown();
  EXPECT_EQ(IsStarted(), 0);
  // Stopped: the back-end is gone, and with it the file.
  EXPECT_EQ(logging::FileBackEndSetPath(environment.PathOf("core.log").c_str(), 0, 0, 0), -1);
  EXPECT_EQ(logging::BackEndLogEntry(logging::kError, "x", 1), logging::kLogNoBackEnds);
  // A stop without a start changes nothing.
  ShutDown();
  // Had the extra stop taken the count below zero, this start would not bring the core up.
  EXPECT_EQ(StartUp(), 0);
  EXPECT_EQ(IsStarted(), 1);
  ShutDown();
  EXPECT_EQ(IsStarted(), 0);
}

TEST(LogCore, ModuleHooksStartAndStopTheCore) {
  logging::test::ScopedTestEnvironment environment;
  {
    const logging::ModuleStartHooks hooks;
    EXPECT_EQ(IsStarted(), 1);
  }
  EXPECT_EQ(IsStarted(), 0);
}

TEST(LogCoreDeathTest, ModuleLoadEndsTheProcessWhenTheCoreCannotStart) {
  logging::test::ScopedTestEnvironment environment;
  // Id 1 already taken: the core's own back-end cannot register.
  logging::be_file_Context* blocker = nullptr;
  ASSERT_EQ(logging::FileBackEndInit("x", 1, nullptr, &blocker), 0);
  // The statement runs in a child process, which must end with code 1. This process carries on,
  // and still has to release the blocker.
  EXPECT_EXIT({ const logging::ModuleStartHooks hooks; }, testing::ExitedWithCode(1), "");
  logging::FileBackEndUninit(blocker);
}

TEST(LogCore, FailedStartIsReportedAndKept) {
  logging::test::ScopedTestEnvironment environment;
  logging::be_file_Context* blocker = nullptr;
  ASSERT_EQ(logging::FileBackEndInit("x", 1, nullptr, &blocker), 0);
  EXPECT_EQ(StartUp(), logging::kLogResourceInUse);
  // The second start returns the kept code without another attempt, which is why a single event is
  // expected below.
  EXPECT_EQ(StartUp(), logging::kLogResourceInUse);
  // A failed start is still counted, so each of the two needs its own stop.
  EXPECT_EQ(IsStarted(), 1);
  ShutDown();
  ShutDown();
  logging::FileBackEndUninit(blocker);

  const std::string& errors = environment.diagnostics().standardError;
  EXPECT_NE(errors.find(": back-end did not initialise: required resource is already is use\r\n"),
            std::string::npos)
      << errors;
  ASSERT_EQ(environment.diagnostics().events.size(), 1u);
  EXPECT_EQ(environment.diagnostics().events[0].eventId, 1001u);
}

#if defined(GLIMRA_TEST_SEAMS)
namespace {

// Holds the first statement that takes the back-end after Arm until Release.
class StatementGate {
 public:
  // Clears the state before arming the seam. Process scope is needed because the statement to be
  // held runs on another thread than the one that arms.
  static void Arm() {
    const std::lock_guard guard(mutex_);
    holding_ = false;
    platform::ArmFaultSeam(platform::FaultSeam::kLogBackEndLease,
                           {.scope = platform::SeamScope::kProcess, .action = &Hold});
  }
  // Runs on the thread of the held statement. Waiting gives up the mutex, so Release can get in
  // and change the flag.
  static void Hold() {
    std::unique_lock lock(mutex_);
    holding_ = true;
    changed_.notify_all();
    changed_.wait(lock, [] { return !holding_; });
  }
  // The condition looks at the flag, so it does not matter whether Hold was reached before or
  // after this call.
  static void WaitUntilHolding() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [] { return holding_; });
  }
  static void Release() {
    const std::lock_guard guard(mutex_);
    holding_ = false;
    changed_.notify_all();
  }

 private:
  static inline std::mutex mutex_;
  static inline std::condition_variable changed_;
  static inline bool holding_ = false;
};

}  // namespace

TEST(LogCore, StopWaitsForTheStatementsThatHoldTheBackEnd) {
  logging::test::ScopedTestEnvironment environment;
  ASSERT_EQ(StartUp(), 0);
  const std::string path = environment.PathOf("core.log");
  ASSERT_EQ(logging::FileBackEndSetPath(path.c_str(), 0, 0, 0), 0);
  // The count taken here is compared at the end: only "held" may have obtained the back end.
  const std::uint64_t leases = platform::FaultSeamHits(platform::FaultSeam::kLogBackEndLease);
  StatementGate::Arm();

  std::int32_t heldResult = 0;
  std::thread statement([&] { heldResult = logging::BackEndLogEntry(logging::kError, "held", 4); });
  StatementGate::WaitUntilHolding();
  // Read before the stopper starts, so that its first Sleep shows as a change.
  const auto before = platform::ReadClock().monotonic;
  std::atomic<bool> stopped = false;
  std::thread stopper([&] {
    ShutDown();
    stopped = true;
  });
  // The stop withdraws the back-end and then waits with Sleep, which moves
  // the virtual clock: either that, or the stop returning, ends this loop.
  while (!stopped && platform::ReadClock().monotonic == before) std::this_thread::yield();
  EXPECT_FALSE(stopped) << "the back-end was stopped under a statement that was writing";
  // The back end is already withdrawn, so a new statement is turned away at once and does not wait
  // for the stop.
  EXPECT_EQ(logging::BackEndLogEntry(logging::kError, "late", 4), logging::kLogNoBackEnds);

  // Must come before the joins: the statement waits for this release, and the stopper waits for
  // the statement.
  StatementGate::Release();
  statement.join();
  stopper.join();
  EXPECT_EQ(platform::FaultSeamHits(platform::FaultSeam::kLogBackEndLease), leases + 1);
  // heldResult is written by the other thread and may be read only after its join.
  EXPECT_GT(heldResult, 0);
  const std::string written = logging::test::ReadWholeFile(path);
  EXPECT_NE(written.find("]: held\r\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("late"), std::string::npos) << written;
}
#endif
