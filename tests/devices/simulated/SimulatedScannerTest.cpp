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
#include "devices/simulated/SimulatedScannersTest.h"
#include "Wsq.h"
#include "scanner/FPScannerType.h"

namespace devicetest {
namespace {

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
  std::string RemovedId() {
    std::lock_guard guard(lock);
    return removedId;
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
void N_STDCALL NoteRemovedId(HFPScanner scanner, void* p) {
  NAChar id[64] = {};
  FPScannerGetIdA(scanner, id);
  auto& heard = *static_cast<Heard*>(p);
  std::lock_guard guard(heard.lock);
  heard.removedId = id;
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


TEST_F(SimulatedScannerTest, AFilePlugsAScannerThatPlaysThePrints) {
  Heard heard;
  ASSERT_EQ(FPScannerManInitialize(), N_OK);
  NInt count = -1;
  ASSERT_EQ(FPScannerManGetScannerCount(&count), N_OK);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(FPScannerManSetScannerRemovedCallbackEx(NoteRemovedId, &heard), N_OK);

  Plug();
  ASSERT_TRUE(PassUntil([&] { return FPScannerManGetScannerCount(&count) == N_OK && count == 1; }));
  HFPScanner scanner = nullptr;
  ASSERT_EQ(FPScannerManGetScannerByIdA("Simulated scanner", &scanner), N_OK);
  ASSERT_NE(scanner, nullptr);
  ASSERT_EQ(FPScannerSetFingerPlacedCallback(scanner, Placed, &heard), N_OK);
  ASSERT_EQ(FPScannerSetFingerRemovedCallback(scanner, Lifted, &heard), N_OK);
  ASSERT_EQ(FPScannerSetImageScannedCallback(scanner, Scanned, &heard), N_OK);
  ASSERT_EQ(FPScannerStartCapturing(scanner), N_OK);
  // Decoding under the sanitizers takes host time that the scaled clock
  // multiplies: the bound is generous in platform time.
  ASSERT_TRUE(PassUntil([&] { return heard.ImageCount() >= 2; }, 600 * kPollPeriod));
  ASSERT_EQ(FPScannerStopCapturing(scanner), N_OK);

  std::vector<std::filesystem::path> prints;
  for (const auto& entry : std::filesystem::directory_iterator(kPrints)) {
    if (entry.path().extension() == ".wsq") prints.push_back(entry.path());
  }
  std::sort(prints.begin(), prints.end());
  ASSERT_GE(prints.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(heard.events.begin(), heard.events.begin() + 6),
            (std::vector<std::string>{"placed", "image", "removed", "placed", "image", "removed"}));
  EXPECT_EQ(heard.images[0], Decoded(prints[0]));
  EXPECT_EQ(heard.images[1], Decoded(prints[1]));

  std::filesystem::remove(File());
  // The removed callback runs once the scanner left the list.
  ASSERT_TRUE(PassUntil([&] { return !heard.RemovedId().empty(); }));
  EXPECT_EQ(heard.RemovedId(), "Simulated scanner");
  EXPECT_EQ(FPScannerManGetScannerCount(&count), N_OK);
  EXPECT_EQ(count, 0);
}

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
