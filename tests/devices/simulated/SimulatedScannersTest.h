// What the tests of the simulated fingerprint scanner share: a module
// layout with the simulated scanner module, a platform root of the test's
// own where .scanner files plug scanners in, and, for the tests of what
// happens while one of its image callbacks runs, that callback's state and
// the watches over the manager's last uninitialisation.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <string_view>
#include <thread>

#include "devices/ScannersTest.h"
#include "platform/DiagnosticSink.h"
#include "support/ScopedPlatformRoot.h"

namespace devicetest {

inline const std::filesystem::path kPrints =
    std::filesystem::path(GLIMRA_SHARED_DATA_DIR) / "formats" / "wsq";

class SimulatedScannerTest : public ScannersTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::is_directory(kPrints)) {
      GTEST_SKIP() << "no WSQ prints in " << kPrints << " (the shared data is absent)";
    }
    std::filesystem::create_directories(folder_.Folder() / "FPSmm");
    std::filesystem::copy_file(SIMULATED_SCANNER, folder_.Folder() / "FPSmm" / "FPSmmSimulated.so");
    std::filesystem::create_directories(File().parent_path());
  }

  // The capture thread and the reports stop before what they report to goes.
  void TearDown() override {
    NInt count = 0;
    while (FPScannerManGetScannerCount(&count) == N_OK) FPScannerManUninitialize();
  }

  // The file of a scanner; "left" is "Simulated scanner".
  std::filesystem::path File(const std::string& name = "left") const {
    return std::filesystem::path(root_.Path()) / "devices" / "fingerprint" / (name + ".scanner");
  }

  // Plugs a scanner in: its file, with the id.
  void Plug(const std::string& name = "left", const std::string& id = "Simulated scanner") {
    std::ofstream(File(name)) << "id=" << id << "\ndelay=300\nprints=" << kPrints.string() << "\n";
  }

  // Plugs the scanner in and starts the manager with it.
  HFPScanner PlugAndInitialise() {
    Plug();
    HFPScanner scanner = nullptr;
    EXPECT_EQ(FPScannerManInitialize(), N_OK);
    EXPECT_EQ(FPScannerManGetScannerByIdA("Simulated scanner", &scanner), N_OK);
    return scanner;
  }

  testsupport::ScopedPlatformRoot root_;
};


// The scanner's lifecycle while one of its image callbacks runs: what the
// callback did and saw, for the one test that runs; the callback's first
// call is the one in flight, later ones only count.
struct InFlight {
  std::atomic<bool> entered{false};
  std::atomic<bool> left{false};
  // Image callbacks that reached the application.
  std::atomic<int> calls{0};
  // Set when the uninitialisation said in the debugger output that it gave
  // up waiting, with the platform time then and the line (written first).
  std::atomic<bool> givenUp{false};
  std::atomic<std::int64_t> givenUpAt{0};
  std::string givenUpLine;
  // Set by the manager's removed callback (Ex form).
  std::atomic<bool> removalBegun{false};
  // Set once the last uninitialisation returned.
  std::atomic<bool> uninitialised{false};
  // Set by the test to let a callback it holds return.
  std::atomic<bool> letGo{false};
  HRESULT createdDuringTearDown = S_OK;
  NResult countDuringTearDown = N_OK;
  NInt countSeen = -1;
  // A call from within the callback: its result and the platform time it took.
  long result = 0;
  std::chrono::nanoseconds took{};
  bool sawUninitialised = false;
  std::string idSeen;
};
inline InFlight* inFlight = nullptr;

// Notes the uninitialisation's line about calls still in flight.
class GiveUpWatch final : public platform::DiagnosticSink {
 public:
  GiveUpWatch() : previous_(platform::SetDiagnosticSink(this)) {}
  ~GiveUpWatch() override { platform::SetDiagnosticSink(previous_); }
  void DebugOutput(std::string_view text) override {
    if (text.find("still in flight") == std::string_view::npos) return;
    inFlight->givenUpLine = text;
    inFlight->givenUpAt = platform::ReadClock().monotonic.count();
    inFlight->givenUp = true;
  }
  void StandardError(std::string_view) override {}
  void Event(const platform::EventRecord&) override {}

 private:
  platform::DiagnosticSink* previous_;
};

// Lets platform time pass for the callback until `done` holds; the host-time
// bound is reached only when it never does.
template <typename Done>
void CallbackWaitsUntil(Done done) {
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (!done() && std::chrono::steady_clock::now() < giveUp) platform::PassTime(10ms);
}

// Runs `work` on a thread of its own. Aborts the program when it hangs,
// since its threads could then never be joined (host time, spent only then).
template <typename Work>
void FinishesOrAbort(const char* what, Work work) {
  std::promise<void> done;
  std::thread runner([&done, &work] {
    work();
    done.set_value();
  });
  if (done.get_future().wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << what << " deadlocked";
    std::abort();
  }
  runner.join();
}

class ScannerShutdownTest : public SimulatedScannerTest {
 protected:
  ScannerShutdownTest() { inFlight = &state_; }
  ~ScannerShutdownTest() override { inFlight = nullptr; }

  // The callback in flight uses the test's state until it returns.
  void TearDown() override {
    if (state_.entered && !state_.left) UntilTheCallbackLeft();
    SimulatedScannerTest::TearDown();
  }

  // Starts capturing with `callback` as the image callback and returns once
  // its first call is under way.
  void CaptureInto(FPScannerImageScannedCallback callback) {
    scanner_ = PlugAndInitialise();
    ASSERT_NE(scanner_, nullptr);
    ASSERT_EQ(FPScannerSetImageScannedCallback(scanner_, callback, nullptr), N_OK);
    ASSERT_EQ(FPScannerStartCapturing(scanner_), N_OK);
    // Decoding under the sanitizers takes host time that the scaled clock
    // multiplies: the bound is generous in platform time.
    ASSERT_TRUE(PassUntil([&] { return state_.entered.load(); }, 600 * kPollPeriod));
  }

  // Lets platform time pass until the callback in flight returned.
  void UntilTheCallbackLeft() {
    FinishesOrAbort("the callback", [this] {
      EXPECT_TRUE(PassUntil([&] { return state_.left.load(); }, 600 * kPollPeriod));
    });
  }

  // The last uninitialisation on a thread of its own; whether the callback
  // had finished by its end.
  bool UninitialiseWhileTheCallbackRuns() {
    bool left = false;
    FinishesOrAbort("the last uninitialisation with the callback in flight", [this, &left] {
      FPScannerManUninitialize();
      left = state_.left.load();
      state_.uninitialised = true;
    });
    return left;
  }

  InFlight state_;
  HFPScanner scanner_ = nullptr;
};

}  // namespace devicetest
