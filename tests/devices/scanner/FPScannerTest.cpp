// FPScanner objects: ids, capture, and the images and notifications the
// module delivers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "NImage.h"
#include "NPixelFormat.h"
#include "devices/ScannersTest.h"
#include "scanner/FPScannerType.h"

namespace devicetest {
namespace {

// Checks scanner objects from both sides: the tests call the FPScanner functions as an application
// would, and reach the scripted object behind the handle to deliver images and notifications as
// the module would. The fixture installs one module with one id, initialises the manager and takes
// its first scanner. Callbacks write what they hear into a ScannerEvents passed as their param.
// The last two tests cover callbacks that meet an uninitialisation and a stop made from within a
// callback.
struct ScannerEvents {
  int capturingChanged = 0;
  int placed = 0;
  int removed = 0;
  std::vector<std::uint8_t> pixels;
  NPixelFormat format = 0;
  NUInt width = 0, height = 0, stride = 0;
  float horizontal = 0, vertical = 0;
};

void N_STDCALL CapturingChanged(HFPScanner, void* param) { ++static_cast<ScannerEvents*>(param)->capturingChanged; }
void N_STDCALL Placed(HFPScanner, void* param) { ++static_cast<ScannerEvents*>(param)->placed; }
void N_STDCALL Removed(HFPScanner, void* param) { ++static_cast<ScannerEvents*>(param)->removed; }
void N_STDCALL Scanned(HFPScanner, HNObject image, void* param) {
  ScannerEvents& heard = *static_cast<ScannerEvents*>(param);
  // The results are not checked; a getter that fails leaves its field at zero, and the test's
  // comparison then shows it.
  NImageGetPixelFormat(image, &heard.format);
  NImageGetWidth(image, &heard.width);
  NImageGetHeight(image, &heard.height);
  NImageGetStride(image, &heard.stride);
  NImageGetHorzResolution(image, &heard.horizontal);
  NImageGetVertResolution(image, &heard.vertical);
  void* pixels = nullptr;
  NImageGetPixels(image, &pixels);
  const auto* bytes = static_cast<const std::uint8_t*>(pixels);
  // Copies the bytes so that they can be compared after the callback has returned. The size counts
  // whole rows, so 400 by 500 gives 200000 bytes.
  heard.pixels.assign(bytes, bytes + heard.stride * heard.height);
}

class FPScannerTest : public ScannersTest {
 protected:
  void SetUp() override {
    InstallScanner("scannerA", "FPSmmA.so");
    // The id has to be scripted before initialisation, which is when the manager opens the devices
    // it finds. The accented letter makes the wide and narrow forms differ in length.
    SetIds("scannerA", {L"Sensor \u00e9"});
    ASSERT_EQ(FPScannerManInitialize(), N_OK);
    ASSERT_EQ(FPScannerManGetScanner(0, &scanner_), N_OK);
  }

  // Gets from the public handle to the object that _CreateScannerImpl made. The reference is good
  // just as long as the manager keeps the scanner.
  ScriptedScanner& Module() {
    return *reinterpret_cast<ScriptedScanner*>(sensorhub::AsFPScanner(scanner_).scanner);
  }

  HFPScanner scanner_ = nullptr;
  ScannerEvents heard_;
};

TEST_F(FPScannerTest, IdsInBothForms) {
  // A null buffer asks for the length without the terminator: six letters, a space and one
  // accented letter make 8. The narrow form is UTF-8, where that letter takes two bytes, hence 9
  // and a buffer of 10.
  EXPECT_EQ(FPScannerGetIdW(scanner_, nullptr), 8);
  NWChar wide[9] = {};
  EXPECT_EQ(FPScannerGetIdW(scanner_, wide), 8);
  EXPECT_EQ(std::u16string(wide), u"Sensor \u00e9");
  NAChar narrow[10] = {};
  EXPECT_EQ(FPScannerGetIdA(scanner_, narrow), 9);
  EXPECT_STREQ(narrow, "Sensor \xc3\xa9");
  EXPECT_EQ(FPScannerGetIdW(nullptr, wide), N_E_ARGUMENT_NULL);
  EXPECT_LAST_ERROR(N_E_ARGUMENT_NULL, u"hScanner is NULL", u"hScanner");
}

TEST_F(FPScannerTest, CaptureStartsOnceAndStopsQuietlyWhenStopped) {
  ASSERT_EQ(FPScannerSetIsCapturingChangedCallback(scanner_, CapturingChanged, &heard_), N_OK);
  // Stopping a stopped scanner succeeds but must not raise a change event.
  EXPECT_EQ(FPScannerStopCapturing(scanner_), N_OK);
  EXPECT_EQ(heard_.capturingChanged, 0);
  ASSERT_EQ(FPScannerStartCapturing(scanner_), N_OK);
  // Both ways of starting are refused while capturing, and the event count stays at 1 because
  // nothing changed.
  EXPECT_EQ(FPScannerStartCapturing(scanner_), N_E_INVALID_OPERATION);
  EXPECT_EQ(FPScannerStartCapturingForOneImage(scanner_), N_E_INVALID_OPERATION);
  EXPECT_EQ(heard_.capturingChanged, 1);
  NBool capturing = NFalse;
  ASSERT_EQ(FPScannerIsCapturing(scanner_, &capturing), N_OK);
  EXPECT_TRUE(capturing);
  EXPECT_EQ(FPScannerIsCapturing(scanner_, nullptr), N_E_ARGUMENT_NULL);

  // The module's refusal to stop changes nothing: the scanner stops.
  Edit("scannerA", [](ScannerModuleScript& s) { s.memberResult = E_FAIL; });
  EXPECT_EQ(FPScannerStopCapturing(scanner_), N_OK);
  EXPECT_EQ(heard_.capturingChanged, 2);
  // A start the module refuses.
  EXPECT_EQ(FPScannerStartCapturingForOneImage(scanner_), N_E_FAILED);
  // Still 2: a start that the module refuses must not announce a change.
  EXPECT_EQ(heard_.capturingChanged, 2);
  Edit("scannerA", [](ScannerModuleScript& s) { s.memberResult = S_OK; });
  EXPECT_EQ(FPScannerStartCapturingForOneImage(scanner_), N_OK);
  // The module's log casts each wide character to one byte, so the accented letter is \xe9 here
  // and not the two UTF-8 bytes of the id test.
  EXPECT_EQ(ScannerCalls().back(), "CaptureOneImage Sensor \xe9");
}

TEST_F(FPScannerTest, ImagesAndNotificationsReachTheCallbacks) {
  std::vector<std::uint8_t> pixels(400 * 500);
  // The pattern makes misplaced rows visible: row 0 starts at 0 and row 1 at 400 * 7 = 2800, which
  // is 240 in a byte.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  // Nothing set: the module's deliveries are dropped.
  Module().image(Module().context, 400, 500, pixels.data());
  Module().notify(Module().context, SCANNER_NOTIFY_FINGER_PLACED);

  ASSERT_EQ(FPScannerSetImageScannedCallback(scanner_, Scanned, &heard_), N_OK);
  ASSERT_EQ(FPScannerSetFingerPlacedCallback(scanner_, Placed, &heard_), N_OK);
  ASSERT_EQ(FPScannerSetFingerRemovedCallback(scanner_, Removed, &heard_), N_OK);
  // The values 5 and 0 are neither placed nor removed, so of four notifications exactly one may
  // reach each callback.
  for (const LONG type : {SCANNER_NOTIFY_FINGER_PLACED, 5, SCANNER_NOTIFY_FINGER_REMOVED, 0}) {
    Module().notify(Module().context, type);
  }
  EXPECT_EQ(heard_.placed, 1);
  EXPECT_EQ(heard_.removed, 1);

  Module().image(Module().context, 400, 500, pixels.data());
  // The module passes just a size and pixels, so the format, stride and resolution checked here
  // are supplied by the scanner layer.
  EXPECT_EQ(heard_.format, NPF_GRAY8);
  EXPECT_EQ(heard_.width, 400u);
  EXPECT_EQ(heard_.height, 500u);
  EXPECT_EQ(heard_.stride, 400u);
  EXPECT_EQ(heard_.horizontal, 500.0F);
  EXPECT_EQ(heard_.vertical, 500.0F);
  EXPECT_EQ(heard_.pixels, pixels);
}

// While the last uninitialisation waits for a callback in flight, the
// scanners are about to go: a callback that starts then is dropped.
TEST_F(FPScannerTest, ACallbackThatStartsWhileTheGateIsClosedNeverReachesTheApplication) {
  // Real time for the wait's bound: it ends when the test lets the callback
  // in flight return, long before five seconds.
  platform::UseRealClock();
  // Static because a lambda used as a plain function pointer cannot capture. 1 means the callback
  // is being held, 2 lets it go.
  static std::atomic<int> stage;
  stage = 0;
  ASSERT_EQ(FPScannerSetFingerPlacedCallback(
                scanner_,
                [](HFPScanner, void*) {
                  stage = 1;
                  const auto giveUp = std::chrono::steady_clock::now() + 30s;
                  while (stage == 1 && std::chrono::steady_clock::now() < giveUp) {
                    std::this_thread::yield();
                  }
                },
                nullptr),
            N_OK);
  ASSERT_EQ(FPScannerSetImageScannedCallback(scanner_, Scanned, &heard_), N_OK);
  ScriptedScanner& module = Module();
  std::thread placing([&module] { module.notify(module.context, SCANNER_NOTIFY_FINGER_PLACED); });
  // The callback must be in flight before the uninitialisation starts, or there would be nothing
  // for it to wait for.
  ASSERT_TRUE(PassUntil([] { return stage == 1; }));
  std::thread uninitialise([] { FPScannerManUninitialize(); });
  // The gate is closed once CreateScanner is refused.
  BSTR id = SysAllocString(L"Sensor \u00e9");
  ScannerImpl* handle = nullptr;
  const bool closed = PassUntil([&] { return CreateScanner(id, &handle) == E_UNEXPECTED; });
  SysFreeString(id);
  std::vector<std::uint8_t> pixels(16 * 16, 0x80);
  // The module object still exists here because the uninitialisation is waiting on the held
  // callback. Without a closed gate that is not known, so the delivery is skipped.
  if (closed) module.image(module.context, 16, 16, pixels.data());
  stage = 2;
  placing.join();
  uninitialise.join();
  // Asserted after both joins, since leaving the test with a joinable std::thread would terminate
  // the process.
  ASSERT_TRUE(closed);
  // Scanned would have set the width to 16.
  EXPECT_EQ(heard_.width, 0u) << "an image reached the application after the close";
}

// A report that the scanner's own image callback pumps on its thread, and
// that stops the scanner: the stop is still within the scanner's callback,
// however deeply nested, and is refused at once (it would join the thread
// it runs on).
TEST_F(FPScannerTest, AStopFromAReportNestedInTheScannersCallbackIsRefused) {
  static HFPScanner self;
  static std::atomic<NResult> stopped;
  static std::atomic<bool> reported;
  self = scanner_;
  stopped = N_OK;
  reported = false;
  // Capture must be running, because stopping a stopped scanner returns N_OK and would hide the
  // refusal.
  ASSERT_EQ(FPScannerStartCapturing(scanner_), N_OK);
  // The arrival goes to the monitor's window, whose thread this is.
  UseDirectCallbacks(0);
  ASSERT_EQ(FPScannerManSetScannerAddedCallbackEx(
                [](HFPScanner, void*) {
                  stopped = FPScannerStopCapturing(self);
                  reported = true;
                },
                nullptr),
            N_OK);
  SetIds("scannerA", {L"Sensor \u00e9", L"another"});
  MSG message{};
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  // Looks for the arrival without removing it, so that it is still queued when the image callback
  // pumps messages.
  while (!PeekMessageW(&message, nullptr, SCANNER_MONITOR_MESSAGE, SCANNER_MONITOR_MESSAGE,
                       PM_NOREMOVE) &&
         std::chrono::steady_clock::now() < giveUp) {
    platform::PassTime(20ms);
  }
  ASSERT_EQ(FPScannerSetImageScannedCallback(
                scanner_,
                [](HFPScanner, HNObject, void*) {
                  MSG pumped{};
                  while (PeekMessageW(&pumped, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&pumped);
                },
                nullptr),
            N_OK);
  const std::vector<std::uint8_t> pixels(16, 0x80);
  // Everything nests on this thread: the image callback pumps the queue, the arrival calls the
  // added callback, and that one tries the stop.
  Module().image(Module().context, 4, 4, pixels.data());
  // Checked first because stopped starts as N_OK, which would otherwise look like an accepted stop
  // when the report simply never ran.
  ASSERT_TRUE(reported) << "the arrival was not pumped within the image callback";
  EXPECT_EQ(stopped, N_E_INVALID_OPERATION);
  NBool capturing = NFalse;
  EXPECT_EQ(FPScannerIsCapturing(scanner_, &capturing), N_OK);
  // The refused stop must leave the scanner capturing.
  EXPECT_TRUE(capturing);
}

}  // namespace
}  // namespace devicetest
