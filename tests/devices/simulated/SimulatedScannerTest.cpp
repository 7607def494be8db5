// The simulated fingerprint scanner: a .scanner file plugs a scanner in for
// the monitor, capture plays the real WSQ prints, deleting the file unplugs
// it. While one of its image callbacks runs: the manager's last
// uninitialisation (refused calls, a wait for the callback, that wait's
// bound and what it keeps), an unplugging, and the calls the callback itself
// may not make.
#include <dlfcn.h>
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
#include "scanner/FPScannerType.h"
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
  HRESULT createdDuringTearDown = S_OK;
  NResult countDuringTearDown = N_OK;
  NInt countSeen = -1;
  // A call from within the callback: its result and the platform time it took.
  long result = 0;
  std::chrono::nanoseconds took{};
  bool sawUninitialised = false;
  std::string idSeen;
};
InFlight* inFlight = nullptr;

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

// A callback still running after the uninitialisation gave up waiting for
// it, and after the uninitialisation returned: its scanner, the module's
// scanner object and the module stay (freed, the callback would use them
// after their end), and the kept scanner's later images never reach the
// application.
TEST_F(ScannerShutdownTest, ACallbackStuckPastTheBoundKeepsItsScannerAndModule) {
  const GiveUpWatch watch;
  CaptureInto([](HFPScanner scanner, HNObject image, void*) {
    if (inFlight->calls++ > 0) return;
    inFlight->entered = true;
    CallbackWaitsUntil([] { return inFlight->uninitialised.load(); });
    inFlight->sawUninitialised = inFlight->uninitialised;
    NAChar id[64] = {};
    NUInt width = 0;
    if (FPScannerGetIdA(scanner, id) >= 0 && NImageGetWidth(image, &width) == N_OK && width > 0) {
      inFlight->idSeen = id;
    }
    inFlight->left = true;
  });
  EXPECT_FALSE(UninitialiseWhileTheCallbackRuns());
  UntilTheCallbackLeft();
  EXPECT_TRUE(state_.sawUninitialised) << "the uninitialisation waited for the stuck callback";
  EXPECT_EQ(state_.idSeen, "Simulated scanner");
  EXPECT_NE(state_.givenUpLine.find("keeping 1 FPScanners, 1 scanner objects and 1 modules"),
            std::string::npos)
      << state_.givenUpLine;
  const std::string module = (folder_.Folder() / "FPSmm" / "FPSmmSimulated.so").string();
  void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr) << "the module was unloaded";
  if (loaded != nullptr) dlclose(loaded);
  // The kept scanner goes on capturing until it is stopped; its images are
  // dropped.
  platform::PassTime(10 * kPollPeriod);
  EXPECT_EQ(state_.calls, 1);
}

// The scanner is unplugged while its image callback runs, and the callback
// asks the manager for the scanner count once the removal has begun. The
// removal frees the scanner after it released the manager's lock: holding
// it while the module's stop waits for the capture thread would leave both
// threads waiting for each other, and a later last uninitialisation behind
// them.
TEST_F(ScannerShutdownTest, ACallbackThatCallsTheManagerWhileItsScannerIsUnpluggedReturns) {
  CaptureInto([](HFPScanner, HNObject, void*) {
    if (inFlight->entered.exchange(true)) return;
    CallbackWaitsUntil([] { return inFlight->removalBegun.load(); });
    inFlight->countDuringTearDown = FPScannerManGetScannerCount(&inFlight->countSeen);
    inFlight->left = true;
  });
  ASSERT_EQ(FPScannerManSetScannerRemovedCallbackEx(
                [](HFPScanner, void*) { inFlight->removalBegun = true; }, nullptr),
            N_OK);
  std::filesystem::remove(File());
  FinishesOrAbort("the removal with the callback in flight", [this] {
    EXPECT_TRUE(PassUntil(
        [&] {
          NInt count = -1;
          return state_.left && FPScannerManGetScannerCount(&count) == N_OK && count == 0;
        },
        600 * kPollPeriod));
  });
  EXPECT_TRUE(state_.removalBegun);
  EXPECT_EQ(state_.countDuringTearDown, N_OK);
  EXPECT_EQ(state_.countSeen, 0);
  FinishesOrAbort("a later last uninitialisation", [] { FPScannerManUninitialize(); });
}

// Calls that would wait for the scanner's callbacks or stop its capture
// thread, made from within its own image callback: refused at once, the
// manager and the scanner left as they were.
struct OwnCallbackCall {
  const char* name;
  long (*call)(HFPScanner scanner);
  long refused;
};

const OwnCallbackCall kOwnCallbackCalls[] = {
    {"FPScannerManUninitialize",
     [](HFPScanner) -> long {
       FPScannerManUninitialize();
       return testsupport::LastCode();
     },
     N_E_INVALID_OPERATION},
    {"Terminate", [](HFPScanner) -> long { return Terminate(); }, E_UNEXPECTED},
    {"FPScannerStopCapturing", [](HFPScanner scanner) -> long { return FPScannerStopCapturing(scanner); },
     N_E_INVALID_OPERATION},
    {"StopCapturing",
     [](HFPScanner scanner) -> long {
       return StopCapturing(sensorhub::AsFPScanner(scanner).scanner);
     },
     E_UNEXPECTED},
    // The manager's reference to the scanner object is not the
    // application's to drop: nothing to join.
    {"ReleaseHandle",
     [](HFPScanner scanner) -> long {
       return ReleaseHandle(sensorhub::AsFPScanner(scanner).scanner);
     },
     E_HANDLE},
};
const OwnCallbackCall* ownCallbackCall = nullptr;

class OwnCallbackTest : public ScannerShutdownTest,
                        public testing::WithParamInterface<OwnCallbackCall> {};

TEST_P(OwnCallbackTest, IsRefusedAtOnce) {
  ownCallbackCall = &GetParam();
  CaptureInto([](HFPScanner scanner, HNObject, void*) {
    if (inFlight->entered.exchange(true)) return;
    const auto from = platform::ReadClock().monotonic;
    inFlight->result = ownCallbackCall->call(scanner);
    inFlight->took = platform::ReadClock().monotonic - from;
    inFlight->left = true;
  });
  UntilTheCallbackLeft();
  EXPECT_EQ(state_.result, GetParam().refused);
  EXPECT_LT(state_.took, 5s) << "the call waited for its own callback";
  NBool capturing = NFalse;
  EXPECT_EQ(FPScannerIsCapturing(scanner_, &capturing), N_OK);
  EXPECT_TRUE(capturing);
  // From outside the callback the manager goes as usual.
  FinishesOrAbort("the last uninitialisation afterwards", [] { FPScannerManUninitialize(); });
  NInt count = 0;
  EXPECT_EQ(FPScannerManGetScannerCount(&count), N_E_INVALID_OPERATION);
}

INSTANTIATE_TEST_SUITE_P(FromTheScannersOwnCallback, OwnCallbackTest,
                         testing::ValuesIn(kOwnCallbackCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace devicetest
