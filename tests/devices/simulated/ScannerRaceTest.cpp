// The simulated scanner when two things happen at once: a scanner pulled out
// while the last uninitialisation waits, an application's stop at the
// moment of a removal, two scanners whose callbacks stop each other, a
// module's callbacks changed while it delivers, and the round after one
// whose tear-down gave up on a callback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "devices/simulated/SimulatedScannersTest.h"
#include "info/Texts.h"

namespace devicetest {
namespace {

// A scanner pulled out while its image callback waits for the thread that
// is tearing the manager down (a synchronous hand-off to a UI thread): the
// removal, already under way, stops the scanner and so waits for that
// callback. The last uninitialisation gives up on both at its bound and
// returns; the rest ends once the callback does.
TEST_F(ScannerShutdownTest, AScannerPulledOutWhileTheTearDownWaitsLetsItReturnWithinTheBound) {
  const GiveUpWatch watch;
  CaptureInto([](HFPScanner, HNObject, void*) {
    if (inFlight->entered.exchange(true)) return;
    CallbackWaitsUntil([] { return inFlight->uninitialised.load(); });
    inFlight->left = true;
  });
  ASSERT_EQ(FPScannerManSetScannerRemovedCallbackEx(
                [](HFPScanner, void*) { inFlight->removalBegun = true; }, nullptr),
            N_OK);
  std::filesystem::remove(File());
  ASSERT_TRUE(PassUntil([&] { return state_.removalBegun.load(); }));
  const auto begun = platform::ReadClock().monotonic;
  UninitialiseWhileTheCallbackRuns();
  // One bound for the callback and the report together: waits one after
  // the other would take twice as long (the scaled clock multiplies a busy
  // machine's delays, so the figure allows for them).
  EXPECT_LT(platform::ReadClock().monotonic - begun, 2 * 5s);
  EXPECT_TRUE(state_.givenUp);
  UntilTheCallbackLeft();
}

// An application that stops its scanner just as the device leaves: the
// stop and the removal's own stop take turns, and each returns.
TEST_F(SimulatedScannerTest, AStopAtTheMomentOfARemovalReturns) {
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  for (int cycle = 0; cycle < 15; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    Plug();
    HFPScanner scanner = nullptr;
    ASSERT_TRUE(PassUntil([&] {
      return FPScannerManGetScannerByIdA("Simulated scanner", &scanner) == N_OK && scanner != nullptr;
    }));
    ASSERT_EQ(FPScannerStartCapturing(scanner), N_OK);
    std::filesystem::remove(File());
    FinishesOrAbort("stops racing the removal", [&] {
      NInt count = 1;
      const auto giveUp = std::chrono::steady_clock::now() + 30s;
      while (FPScannerManGetScannerCount(&count) == N_OK && count > 0 &&
             std::chrono::steady_clock::now() < giveUp) {
        EXPECT_EQ(FPScannerStopCapturing(scanner), N_OK);
        // Refused once the device left.
        const NResult started = FPScannerStartCapturing(scanner);
        EXPECT_TRUE(started == N_OK || started == N_E_INVALID_OPERATION) << started;
        platform::PassTime(2ms);
      }
      EXPECT_EQ(count, 0);
    });
    NBool capturing = NTrue;
    EXPECT_EQ(FPScannerIsCapturing(scanner, &capturing), N_OK) << "the handle outlives its device";
    EXPECT_FALSE(capturing);
  }
}

// Two scanners whose image callbacks each stop the other once both are in
// their callbacks: each stop would join the other's capture thread, which
// waits for this one. Both are refused at once; both scanners capture on.
struct Crossing {
  std::atomic<HFPScanner> scanners[2] = {};
  std::atomic<bool> entered[2] = {};
  std::atomic<bool> done[2] = {};
  std::atomic<NResult> results[2] = {N_OK, N_OK};
};
Crossing* crossing = nullptr;

template <int kSelf>
void N_STDCALL StopTheOther(HFPScanner, HNObject, void*) {
  if (crossing->entered[kSelf].exchange(true)) return;
  CallbackWaitsUntil([] { return crossing->entered[1 - kSelf].load(); });
  crossing->results[kSelf] = FPScannerStopCapturing(crossing->scanners[1 - kSelf]);
  crossing->done[kSelf] = true;
}

TEST_F(SimulatedScannerTest, StopsThatCrossBetweenTwoScannersCallbacksAreRefused) {
  Crossing state;
  crossing = &state;
  Plug("left", "Simulated scanner");
  Plug("right", "Second scanner");
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  HFPScanner left = nullptr;
  HFPScanner right = nullptr;
  ASSERT_EQ(FPScannerManGetScannerByIdA("Simulated scanner", &left), N_OK);
  ASSERT_EQ(FPScannerManGetScannerByIdA("Second scanner", &right), N_OK);
  state.scanners[0] = left;
  state.scanners[1] = right;
  ASSERT_EQ(FPScannerSetImageScannedCallback(left, StopTheOther<0>, nullptr), N_OK);
  ASSERT_EQ(FPScannerSetImageScannedCallback(right, StopTheOther<1>, nullptr), N_OK);
  ASSERT_EQ(FPScannerStartCapturing(left), N_OK);
  ASSERT_EQ(FPScannerStartCapturing(right), N_OK);
  FinishesOrAbort("the crossing stops", [&] {
    EXPECT_TRUE(PassUntil([&] { return state.done[0] && state.done[1]; }, 600 * kPollPeriod));
  });
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(state.results[i], N_E_INVALID_OPERATION) << i;
    NBool capturing = NFalse;
    EXPECT_EQ(FPScannerIsCapturing(state.scanners[i], &capturing), N_OK);
    EXPECT_TRUE(capturing) << i;
  }
  FinishesOrAbort("the last uninitialisation", [] { FPScannerManUninitialize(); });
  crossing = nullptr;
}

// The module's capture thread while its callbacks change (as the manager's
// release clears them just before its stop): each call carries the context
// given with its callback, never another's or none.
struct Pairing {
  std::atomic<int> calls{0};
  std::atomic<int> strays{0};
};
Pairing* pairing = nullptr;
int firstContext = 0;
int secondContext = 0;

template <int* kContext>
void N_STDCALL ImageFor(void* context, LONG, LONG, const BYTE*) {
  ++pairing->calls;
  if (context != kContext) ++pairing->strays;
}

template <int* kContext>
void N_STDCALL NotifyFor(void* context, LONG) {
  if (context != kContext) ++pairing->strays;
}

TEST_F(SimulatedScannerTest, ACallbackChangeDuringADeliveryNeverPairsACallbackWithAnotherContext) {
  Pairing state;
  pairing = &state;
  std::ofstream(File()) << "id=Simulated scanner\ndelay=0\nprints=" << kPrints.string() << "\n";
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  ScannerImpl* scanner = nullptr;
  ASSERT_EQ(CreateScanner(nullptr, &scanner), S_OK);
  ASSERT_EQ(StartCapturing(scanner), S_OK);
  // A change every step while the prints play: most land while one decodes.
  int change = 0;
  EXPECT_TRUE(PassUntil(
      [&] {
        switch (change++ % 3) {
          case 0:
            SetCallbacks(scanner, &firstContext, ImageFor<&firstContext>,
                         NotifyFor<&firstContext>, nullptr);
            break;
          case 1:
            SetCallbacks(scanner, nullptr, nullptr, nullptr, nullptr);
            break;
          default:
            SetCallbacks(scanner, &secondContext, ImageFor<&secondContext>,
                         NotifyFor<&secondContext>, nullptr);
        }
        return state.calls >= 8;
      },
      600 * kPollPeriod));
  FinishesOrAbort("the stop", [&] { EXPECT_EQ(StopCapturing(scanner), S_OK); });
  EXPECT_EQ(state.strays, 0);
  EXPECT_EQ(ReleaseHandle(scanner), S_OK);
  pairing = nullptr;
}

// After a tear-down gave up on a callback that is still stuck, the next
// round's calls are its own: its last uninitialisation closes at once and
// frees what it set up. The kept scanner is stopped once the stuck
// callback returns.
TEST_F(ScannerShutdownTest, AfterAGiveUpTheNextRoundClosesAtOnce) {
  const GiveUpWatch watch;
  CaptureInto([](HFPScanner, HNObject, void*) {
    if (inFlight->entered.exchange(true)) return;
    CallbackWaitsUntil([] { return inFlight->letGo.load(); });
    inFlight->left = true;
  });
  UninitialiseWhileTheCallbackRuns();
  ASSERT_TRUE(state_.givenUp);

  state_.givenUp = false;
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  const auto begun = platform::ReadClock().monotonic;
  FinishesOrAbort("the second round's last uninitialisation", [] { FPScannerManUninitialize(); });
  EXPECT_LT(platform::ReadClock().monotonic - begun, 5s);
  EXPECT_FALSE(state_.givenUp) << state_.givenUpLine;

  // Lets the first round's callback go: its scanner, kept, stops.
  state_.letGo = true;
  UntilTheCallbackLeft();
  EXPECT_TRUE(PassUntil([&] {
    NBool capturing = NTrue;
    return FPScannerIsCapturing(scanner_, &capturing) == N_OK && !capturing;
  }));
}

}  // namespace
}  // namespace devicetest
