// The simulated fingerprint scanner: a .scanner file plugs a scanner in for
// the monitor, capture plays the real WSQ prints, deleting the file unplugs
// it; the manager's last uninitialisation while one of its callbacks runs:
// refused calls, a wait for the callback, and that wait's bound.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "NImage.h"
#include "NPixelFormat.h"
#include "devices/ScannersTest.h"
#include "Wsq.h"
#include "platform/DiagnosticSink.h"
#include "support/ScopedPlatformRoot.h"

namespace devicetest {
namespace {

const std::filesystem::path kPrints = std::filesystem::path(GLIMRA_SHARED_DATA_DIR) / "formats" / "wsq";

// What the scanner's callbacks and the manager's removal heard.
struct Heard {
  std::mutex lock;
  std::vector<std::string> events;
  std::vector<std::vector<std::uint8_t>> images;
  std::string removedId;

  void Add(std::string event) {
    std::lock_guard guard(lock);
    events.push_back(std::move(event));
  }
  std::size_t ImageCount() {
    std::lock_guard guard(lock);
    return images.size();
  }
};

void N_STDCALL Placed(HFPScanner, void* p) { static_cast<Heard*>(p)->Add("placed"); }
void N_STDCALL Lifted(HFPScanner, void* p) { static_cast<Heard*>(p)->Add("removed"); }
void N_STDCALL Scanned(HFPScanner, HNObject image, void* p) {
  auto& heard = *static_cast<Heard*>(p);
  NUInt width = 0, height = 0, stride = 0;
  NPixelFormat format = 0;
  float resolution = 0;
  void* pixels = nullptr;
  NImageGetWidth(image, &width);
  NImageGetHeight(image, &height);
  NImageGetStride(image, &stride);
  NImageGetPixelFormat(image, &format);
  NImageGetHorzResolution(image, &resolution);
  NImageGetPixels(image, &pixels);
  const bool shaped = format == NPF_GRAY8 && stride == width && resolution == 500.0F;
  heard.Add(shaped ? "image" : "misshapen image");
  const auto* bytes = static_cast<const std::uint8_t*>(pixels);
  std::lock_guard guard(heard.lock);
  heard.images.emplace_back(bytes, bytes + static_cast<std::size_t>(stride) * height);
}
void N_STDCALL RemovedEx(HFPScanner scanner, void* p) {
  NAChar id[64] = {};
  FPScannerGetIdA(scanner, id);
  static_cast<Heard*>(p)->removedId = id;
}

// The decoded pixels of a print, packed to a stride of the width.
std::vector<std::uint8_t> Decoded(const std::filesystem::path& print) {
  HNImage image = nullptr;
  EXPECT_EQ(WsqLoadImageFromFileW(print.u16string().c_str(), &image), N_OK);
  NUInt width = 0, height = 0, stride = 0;
  void* pixels = nullptr;
  NImageGetWidth(image, &width);
  NImageGetHeight(image, &height);
  NImageGetStride(image, &stride);
  NImageGetPixels(image, &pixels);
  std::vector<std::uint8_t> packed;
  for (NUInt row = 0; row < height; ++row) {
    const auto* from = static_cast<const std::uint8_t*>(pixels) + row * stride;
    packed.insert(packed.end(), from, from + width);
  }
  NObjectFree(image);
  return packed;
}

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

  std::filesystem::path File() const {
    return std::filesystem::path(root_.Path()) / "devices" / "fingerprint" / "left.scanner";
  }

  // Plugs the scanner in and starts the manager with it.
  HFPScanner PlugAndInitialise() {
    std::ofstream(File()) << "id=Simulated scanner\ndelay=300\nprints=" << kPrints.string() << "\n";
    HFPScanner scanner = nullptr;
    EXPECT_EQ(FPScannerManInitialize(), N_OK);
    EXPECT_EQ(FPScannerManGetScannerByIdA("Simulated scanner", &scanner), N_OK);
    return scanner;
  }

  testsupport::ScopedPlatformRoot root_;
  Heard heard_;
};

TEST_F(SimulatedScannerTest, AFilePlugsAScannerThatPlaysThePrints) {
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  NInt count = -1;
  ASSERT_EQ(FPScannerManGetScannerCount(&count), N_OK);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(FPScannerManSetScannerRemovedCallbackEx(RemovedEx, &heard_), N_OK);

  std::ofstream(File()) << "id=Simulated scanner\ndelay=300\nprints=" << kPrints.string() << "\n";
  ASSERT_TRUE(PassUntil([&] { return FPScannerManGetScannerCount(&count) == N_OK && count == 1; }));
  HFPScanner scanner = nullptr;
  ASSERT_EQ(FPScannerManGetScannerByIdA("Simulated scanner", &scanner), N_OK);
  ASSERT_NE(scanner, nullptr);
  ASSERT_EQ(FPScannerSetFingerPlacedCallback(scanner, Placed, &heard_), N_OK);
  ASSERT_EQ(FPScannerSetFingerRemovedCallback(scanner, Lifted, &heard_), N_OK);
  ASSERT_EQ(FPScannerSetImageScannedCallback(scanner, Scanned, &heard_), N_OK);
  ASSERT_EQ(FPScannerStartCapturing(scanner), N_OK);
  // Decoding under the sanitizers takes host time that the scaled clock
  // multiplies: the bound is generous in platform time.
  ASSERT_TRUE(PassUntil([&] { return heard_.ImageCount() >= 2; }, 600 * kPollPeriod));
  ASSERT_EQ(FPScannerStopCapturing(scanner), N_OK);

  std::vector<std::filesystem::path> prints;
  for (const auto& entry : std::filesystem::directory_iterator(kPrints)) {
    if (entry.path().extension() == ".wsq") prints.push_back(entry.path());
  }
  std::sort(prints.begin(), prints.end());
  ASSERT_GE(prints.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(heard_.events.begin(), heard_.events.begin() + 6),
            (std::vector<std::string>{"placed", "image", "removed", "placed", "image", "removed"}));
  EXPECT_EQ(heard_.images[0], Decoded(prints[0]));
  EXPECT_EQ(heard_.images[1], Decoded(prints[1]));

  std::filesystem::remove(File());
  ASSERT_TRUE(PassUntil([&] { return FPScannerManGetScannerCount(&count) == N_OK && count == 0; }));
  EXPECT_EQ(heard_.removedId, "Simulated scanner");
}

// The last uninitialisation while an image callback runs: what the callback
// did and saw, for the one test that runs; the callback's first call is the
// one in flight, later ones return at once.
struct InFlight {
  std::atomic<bool> entered{false};
  std::atomic<bool> left{false};
  // Set when the uninitialisation said in the debugger output that it gave
  // up waiting, with the platform time then.
  std::atomic<bool> givenUp{false};
  std::atomic<std::int64_t> givenUpAt{0};
  HRESULT createdDuringTearDown = S_OK;
  NResult countDuringTearDown = N_OK;
};
InFlight* inFlight = nullptr;

// Notes the uninitialisation's line about calls still in flight.
class GiveUpWatch final : public platform::DiagnosticSink {
 public:
  GiveUpWatch() : previous_(platform::SetDiagnosticSink(this)) {}
  ~GiveUpWatch() override { platform::SetDiagnosticSink(previous_); }
  void DebugOutput(std::string_view text) override {
    if (text.find("still in flight") == std::string_view::npos) return;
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

class ScannerShutdownTest : public SimulatedScannerTest {
 protected:
  ScannerShutdownTest() { inFlight = &state_; }
  ~ScannerShutdownTest() override { inFlight = nullptr; }

  // Starts capturing with `callback` as the image callback and returns once
  // its first call is under way.
  void CaptureInto(FPScannerImageScannedCallback callback) {
    const HFPScanner scanner = PlugAndInitialise();
    ASSERT_NE(scanner, nullptr);
    ASSERT_EQ(FPScannerSetImageScannedCallback(scanner, callback, nullptr), N_OK);
    ASSERT_EQ(FPScannerStartCapturing(scanner), N_OK);
    // Decoding under the sanitizers takes host time that the scaled clock
    // multiplies: the bound is generous in platform time.
    ASSERT_TRUE(PassUntil([&] { return state_.entered.load(); }, 600 * kPollPeriod));
  }

  // The last uninitialisation on a thread of its own; whether the callback
  // had finished by its end. Aborts the program when it hangs, since its
  // threads could then never be joined (host time, spent only then).
  bool UninitialiseWhileTheCallbackRuns() {
    std::promise<bool> done;
    std::thread uninitialise([&done, this] {
      FPScannerManUninitialize();
      done.set_value(state_.left.load());
    });
    std::future<bool> finished = done.get_future();
    if (finished.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the last uninitialisation deadlocked with the callback in flight";
      std::abort();
    }
    uninitialise.join();
    return finished.get();
  }

  InFlight state_;
};

// The callback uses the manager (its lock) and CreateScanner once the
// tear-down has begun. The uninitialisation refuses the CreateScanner (it
// would start the monitor again over modules about to go), lets the
// callback finish and waits for it before the scanner goes; holding the
// manager's lock while the module's stop waits for its capture thread
// would deadlock here.
TEST_F(ScannerShutdownTest, TheLastUninitialisationWaitsForACallbackInFlightAndRefusesCreateScanner) {
  CaptureInto([](HFPScanner, HNObject, void*) {
    if (inFlight->entered.exchange(true)) return;
    BSTR id = SysAllocString(L"Simulated scanner");
    ScannerImpl* handle = nullptr;
    HRESULT created = S_OK;
    // Until the tear-down has begun, the scanner of the id is found.
    CallbackWaitsUntil([&] { return (created = CreateScanner(id, &handle)) == E_UNEXPECTED; });
    SysFreeString(id);
    inFlight->createdDuringTearDown = created;
    NInt count = 0;
    inFlight->countDuringTearDown = FPScannerManGetScannerCount(&count);
    inFlight->left = true;
  });
  EXPECT_TRUE(UninitialiseWhileTheCallbackRuns())
      << "the uninitialisation returned before the callback had finished";
  EXPECT_EQ(state_.createdDuringTearDown, E_UNEXPECTED);
  EXPECT_EQ(state_.countDuringTearDown, N_E_INVALID_OPERATION);
}

// A callback that does not return: the uninitialisation waits for it five
// seconds of platform time, says so in the debugger output and goes on.
TEST_F(ScannerShutdownTest, TheLastUninitialisationWaitsForACallbackAtMostFiveSeconds) {
  const GiveUpWatch watch;
  CaptureInto([](HFPScanner, HNObject, void*) {
    if (inFlight->entered.exchange(true)) return;
    CallbackWaitsUntil([] { return inFlight->givenUp.load(); });
    inFlight->left = true;
  });
  const auto begun = platform::ReadClock().monotonic;
  UninitialiseWhileTheCallbackRuns();
  ASSERT_TRUE(state_.givenUp) << "the uninitialisation waited without a bound";
  EXPECT_GE(std::chrono::nanoseconds(state_.givenUpAt) - begun, 5s);
}

}  // namespace
}  // namespace devicetest
