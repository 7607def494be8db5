// Initialisations that meet another thread's last uninitialisation: while
// it waits for a callback in flight, while it waits for a report in flight,
// and just as the count reached 0. Each initialisation waits for the
// tear-down to end and sets up afresh, so the manager it leaves lists the
// plugged scanner and hears it leave and come back. And a stress twin: two
// threads initialising and uninitialising a few hundred times.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "devices/ScannersTest.h"
#include "scanner/FPScannerType.h"

namespace devicetest {
namespace {

// What the tear-down can be waiting for when the initialisation comes.
enum class WaitedFor { kCallback, kReport, kNothing };

struct Interleaving {
  const char* name;
  WaitedFor waitedFor;
};

// The image or report callback held in flight until the test lets it go.
std::atomic<int> stage = 0;

void HoldUntilLetGo() {
  stage = 1;
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (stage == 1 && std::chrono::steady_clock::now() < giveUp) platform::PassTime(10ms);
}

class LifecycleRaceTest : public ScannersTest, public testing::WithParamInterface<Interleaving> {
 protected:
  void SetUp() override {
    stage = 0;
    InstallScanner("scannerA", "FPSmmA.so");
    SetIds("scannerA", {L"plugged"});
  }

  static NInt Count() {
    NInt count = -1;
    return FPScannerManGetScannerCount(&count) == N_OK ? count : -1;
  }

  // Whether the tear-down has begun: CreateScanner is refused from then on.
  static bool TearingDown() {
    BSTR id = SysAllocString(L"plugged");
    ScannerImpl* handle = nullptr;
    const bool refused = CreateScanner(id, &handle) == E_UNEXPECTED;
    SysFreeString(id);
    return refused;
  }

  // The manager that is left lists the plugged scanner and hears it leave
  // and come back.
  void ExpectAManagerThatListens() {
    ASSERT_TRUE(PassUntil([] { return Count() >= 1; })) << "count " << Count();
    SetIds("scannerA", {L"plugged"});
    ASSERT_TRUE(PassUntil([] { return Count() == 1; })) << "count " << Count();
    HFPScanner scanner = nullptr;
    ASSERT_EQ(FPScannerManGetScannerByIdA("plugged", &scanner), N_OK);
    EXPECT_NE(scanner, nullptr);
    SetIds("scannerA", {});
    EXPECT_TRUE(PassUntil([] { return Count() == 0; })) << "the unplug was not heard";
    SetIds("scannerA", {L"plugged"});
    EXPECT_TRUE(PassUntil([] { return Count() == 1; })) << "the replug was not heard";
  }
};

TEST_P(LifecycleRaceTest, AnInitialisationDuringTheLastUninitialisationSetsUpAfresh) {
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  HFPScanner scanner = nullptr;
  ASSERT_EQ(FPScannerManGetScanner(0, &scanner), N_OK);
  std::thread holder;
  switch (GetParam().waitedFor) {
    case WaitedFor::kCallback: {
      ASSERT_EQ(FPScannerSetImageScannedCallback(
                    scanner, [](HFPScanner, HNObject, void*) { HoldUntilLetGo(); }, nullptr),
                N_OK);
      auto* module = reinterpret_cast<ScriptedScanner*>(sensorhub::AsFPScanner(scanner).scanner);
      holder = std::thread([module] {
        const BYTE pixels[4] = {};
        module->image(module->context, 2, 2, pixels);
      });
      break;
    }
    case WaitedFor::kReport:
      ASSERT_EQ(FPScannerManSetScannerAddedCallbackEx([](HFPScanner, void*) { HoldUntilLetGo(); },
                                                      nullptr),
                N_OK);
      SetIds("scannerA", {L"plugged", L"another"});
      break;
    case WaitedFor::kNothing:
      break;
  }
  if (GetParam().waitedFor != WaitedFor::kNothing) {
    ASSERT_TRUE(PassUntil([] { return stage == 1; }));
  }
  // Both threads start at once; with something in flight the
  // initialisation comes once the tear-down has begun to wait for it.
  std::latch start(2);
  std::thread uninitialise([&start] {
    start.arrive_and_wait();
    FPScannerManUninitialize();
  });
  std::thread initialise([&start] {
    start.arrive_and_wait();
    if (stage == 1) PassUntil([] { return TearingDown(); });
    EXPECT_EQ(FPScannerManInitialize(), N_OK);
  });
  if (stage == 1) {
    PassUntil([] { return TearingDown(); });
    platform::PassTime(kPollPeriod);
    stage = 2;
  }
  uninitialise.join();
  initialise.join();
  if (holder.joinable()) holder.join();
  FPScannerManSetScannerAddedCallbackEx(nullptr, nullptr);
  ExpectAManagerThatListens();
}

INSTANTIATE_TEST_SUITE_P(
    WhileTheTearDownWaits, LifecycleRaceTest,
    testing::Values(Interleaving{"ForACallback", WaitedFor::kCallback},
                    Interleaving{"ForAReport", WaitedFor::kReport},
                    Interleaving{"JustAfterTheCountReachedZero", WaitedFor::kNothing}),
    [](const auto& info) { return std::string(info.param.name); });

class LifecycleStressTest : public LifecycleRaceTest {};

TEST_F(LifecycleStressTest, TwoThreadsInitialisingAndUninitialisingLeaveAManagerThatListens) {
  constexpr int kRounds = 200;
  std::atomic<int> failures = 0;
  const auto cycle = [&failures] {
    for (int round = 0; round < kRounds; ++round) {
      if (FPScannerManInitialize() != N_OK) ++failures;
      NInt count = -1;
      if (FPScannerManGetScannerCount(&count) != N_OK || count != 1) ++failures;
      FPScannerManUninitialize();
    }
  };
  std::thread first(cycle);
  std::thread second(cycle);
  first.join();
  second.join();
  EXPECT_EQ(failures, 0) << "an initialisation failed or listed no scanner";
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  ExpectAManagerThatListens();
}

}  // namespace
}  // namespace devicetest
