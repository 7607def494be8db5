/*
 * Tests fault seams, named points that count their hits and, once armed, make one chosen hit fail,
 * report an error code or run an action. An arming belongs either to the calling thread or to the
 * whole process, and hits are numbered from 1 after it is made. The tests arm a seam, hit it in a
 * loop, and compare which hits failed. Arming outlives a test, so the fixture disarms both seams
 * used here.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/FaultSeams.h"

namespace {

using platform::ArmFaultSeam;
using platform::FaultSeam;
using platform::FaultSeamHit;
using platform::FaultSeamHits;
using platform::SeamScope;

// Seams of layers this program does not load, so that only the tests reach
// them.
constexpr FaultSeam kSeam = FaultSeam::kLockWorkStation;
constexpr FaultSeam kCountingSeam = FaultSeam::kComObjectMade;

class FaultSeamsTest : public ::testing::Test {
 protected:
  ~FaultSeamsTest() override {
    platform::DisarmFaultSeam(kSeam);
    platform::DisarmFaultSeam(kCountingSeam);
  }
};

// The numbers (from 1) of the hits among `count` that met a fault.
std::vector<int> FaultsAmong(int count) {
  std::vector<int> faults;
  for (int hit = 1; hit <= count; ++hit) {
    // Hits on the calling thread, so a thread-scope arming shows up only if that same thread made
    // it.
    if (FaultSeamHit(kSeam)) faults.push_back(hit);
  }
  return faults;
}

TEST_F(FaultSeamsTest, OnlyTheArmedHitFailsAndOnlyOnce) {
  // Eight hits are made per case: 0 arms none of them, and 9 lies beyond the last, so both expect
  // no fault.
  const struct {
    std::uint64_t armed;
    SeamScope scope;
    std::vector<int> faults;
  } cases[] = {
      {0, SeamScope::kThisThread, {}},  {1, SeamScope::kThisThread, {1}},
      {5, SeamScope::kThisThread, {5}}, {9, SeamScope::kThisThread, {}},
      {0, SeamScope::kProcess, {}},     {1, SeamScope::kProcess, {1}},
      {5, SeamScope::kProcess, {5}},    {9, SeamScope::kProcess, {}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(testing::Message() << "hit " << each.armed << " of "
                                    << (each.scope == SeamScope::kProcess ? "process" : "thread"));
    ArmFaultSeam(kSeam, {.hit = each.armed, .scope = each.scope});
    EXPECT_EQ(FaultsAmong(8), each.faults);
    platform::DisarmFaultSeam(kSeam);
  }
}

TEST_F(FaultSeamsTest, EveryHitIsCountedWhetherItFailsOrNot) {
  // The total is not reset by arming, and earlier tests hit the same seam, so only the difference
  // is compared.
  const std::uint64_t before = FaultSeamHits(kSeam);
  ArmFaultSeam(kSeam, {.hit = 2});
  FaultsAmong(3);
  EXPECT_EQ(FaultSeamHits(kSeam), before + 3);

  const std::uint64_t passesBefore = FaultSeamHits(kCountingSeam);
  platform::FaultSeamPass(kCountingSeam);
  // The pass on another thread goes into the same total, which makes the difference 2.
  std::thread([] { platform::FaultSeamPass(kCountingSeam); }).join();
  EXPECT_EQ(FaultSeamHits(kCountingSeam), passesBefore + 2);
}

TEST_F(FaultSeamsTest, AThreadsArmingLeavesOtherThreadsAlone) {
  ArmFaultSeam(kSeam, {.hit = 1, .scope = SeamScope::kThisThread});
  std::vector<int> otherFaults;
  std::thread([&] { otherFaults = FaultsAmong(3); }).join();
  EXPECT_TRUE(otherFaults.empty());
  // The other thread's three hits did not use up this thread's count: its own first hit is still
  // number 1.
  EXPECT_EQ(FaultsAmong(3), std::vector<int>{1});
}

TEST_F(FaultSeamsTest, AProcessArmingIsMetByExactlyOneHitOfAllThreads) {
  constexpr int kThreads = 4;
  constexpr int kHitsEach = 50;
  // Hit 120 is out of reach for a single thread with 50 hits but within the 200 of the four
  // together, so a fault proves that the count is shared.
  ArmFaultSeam(kSeam, {.hit = 120, .scope = SeamScope::kProcess});
  std::atomic<int> faults = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] { faults += static_cast<int>(FaultsAmong(kHitsEach).size()); });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults, 1);
}

TEST_F(FaultSeamsTest, DisarmingClearsTheProcessAndTheCallingThread) {
  ArmFaultSeam(kSeam, {.hit = 1, .scope = SeamScope::kThisThread});
  // Both armings are pending at once; a leftover thread one would fail hit 1, a leftover process
  // one hit 2.
  ArmFaultSeam(kSeam, {.hit = 2, .scope = SeamScope::kProcess});
  platform::DisarmFaultSeam(kSeam);
  EXPECT_TRUE(FaultsAmong(3).empty());
}

TEST_F(FaultSeamsTest, AnArmingReplacesTheOneBeforeItInItsScope) {
  ArmFaultSeam(kSeam, {.hit = 1});
  // Replaces the arming for hit 1 instead of adding to it, otherwise the result would be 1 and 3.
  ArmFaultSeam(kSeam, {.hit = 3});
  EXPECT_EQ(FaultsAmong(4), std::vector<int>{3});
}

TEST_F(FaultSeamsTest, TheFailingHitReportsTheArmedError) {
  for (const SeamScope scope : {SeamScope::kThisThread, SeamScope::kProcess}) {
    ArmFaultSeam(kSeam, {.hit = 2, .scope = scope, .error = 1450});
    EXPECT_FALSE(FaultSeamHit(kSeam));
    EXPECT_TRUE(FaultSeamHit(kSeam));
    // Read right after the failing hit, on the thread that met it.
    EXPECT_EQ(platform::LastFaultSeamError(), 1450u);
  }
}

std::atomic<int> actionRuns = 0;
// Not atomic: the hitting thread writes it and the test reads it only after join, which orders the
// two.
std::thread::id actionThread;

// Takes no arguments, so it leaves its results in the globals above.
void NoteAction() {
  ++actionRuns;
  actionThread = std::this_thread::get_id();
}

TEST_F(FaultSeamsTest, TheArmedActionRunsOnTheHittingThreadAtThatHitOnly) {
  // The counter is global and would keep its value if the test were repeated in one process.
  actionRuns = 0;
  ArmFaultSeam(kCountingSeam, {.hit = 2, .scope = SeamScope::kProcess, .action = &NoteAction});
  std::thread::id hitter;
  std::thread([&] {
    hitter = std::this_thread::get_id();
    for (int i = 0; i < 3; ++i) platform::FaultSeamPass(kCountingSeam);
  }).join();
  EXPECT_EQ(actionRuns, 1);
  EXPECT_EQ(actionThread, hitter);
}

}  // namespace
