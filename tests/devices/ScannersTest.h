// The fixture of the scanner tests: the device tests' module layout with
// scripted scanner modules in its "FPSmm" folder, the platform clock scaled
// so that the monitor's 1000 ms polls pass in 50 ms, and the manager, the
// report routing and the clock put back at the end.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "devices/DevicesTest.h"
#include "FPScanner.h"
#include "ScannerModule.h"
#include "platform/Clock.h"
#include "platform/WinUser.h"
#include "plugins/ScannerScript.h"

namespace devicetest {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kPollPeriod = 1000ms;

class ScannersTest : public DevicesTest {
 protected:
  ScannersTest() {
    platform::UseScaledClock(20.0);
    std::lock_guard lock(Scanners().lock);
    Scanners().modules.clear();
    Scanners().calls.clear();
  }

  ~ScannersTest() override {
    NInt count = 0;
    while (FPScannerManGetScannerCount(&count) == N_OK) FPScannerManUninitialize();
    // The Ex callbacks outlive an uninitialisation; the next test must not
    // hear this one's.
    if (FPScannerManInitializeWithModulesW(u"") == N_OK) {
      FPScannerManSetScannerAddedCallbackEx(nullptr, nullptr);
      FPScannerManSetScannerRemovedCallbackEx(nullptr, nullptr);
      FPScannerManUninitialize();
    }
    SetSystemCallback(nullptr, nullptr);
    UseDirectCallbacks(1);
    platform::UseRealClock();
  }

  static ScannerScriptHost& Scanners() { return *SensorHubTestScannerScript(); }

  // Runs `change` on the module's script under the host's lock.
  template <typename Change>
  static void Edit(const std::string& module, Change change) {
    std::lock_guard lock(Scanners().lock);
    change(Scanners().modules[module]);
  }

  static void SetIds(const std::string& module, std::vector<std::wstring> ids) {
    Edit(module, [&ids](ScannerModuleScript& script) { script.ids = std::move(ids); });
  }

  static std::vector<std::string> ScannerCalls() {
    std::lock_guard lock(Scanners().lock);
    return Scanners().calls;
  }

  // Copies the scripted scanner module (scannerA, scannerB, scannerFailInit,
  // scannerNoCount) into the layout's "FPSmm" folder as `fileName`.
  void InstallScanner(const std::string& module, const std::string& fileName) {
    Install(module, "FPSmm", fileName);
  }

  // Lets platform time pass in small steps, dispatching the thread's
  // messages, until `done` holds or `limit` of platform time passed. The
  // default leaves room for a loaded machine, where the scaled clock turns
  // the poll thread's host time into many platform seconds.
  template <typename Done>
  static bool PassUntil(Done done, std::chrono::milliseconds limit = 20 * kPollPeriod) {
    const auto end = platform::ReadClock().monotonic + limit;
    while (!done()) {
      if (platform::ReadClock().monotonic > end) return false;
      MSG message{};
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      platform::PassTime(20ms);
    }
    return true;
  }
};

}  // namespace devicetest
