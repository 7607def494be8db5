// What the scripted scanner modules serve and how they answer: the test
// program defines SensorHubTestScannerScript, and a module finds it with
// dlsym. The device monitor's poll thread reads the scripts while tests
// change them, so every access goes through the host's lock.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ScannerModule.h"

namespace devicetest {

struct ScannerModuleScript {
  // The devices _EnumDeviceIDs lists, in order.
  std::vector<std::wstring> ids;
  HRESULT initResult = S_OK;
  HRESULT enumResult = S_OK;
  // When not negative, the count _EnumDeviceIDs reports instead of the
  // number of ids it wrote.
  LONG reportedCount = -1;
  // Whether _SetDeviceStatusHWnd takes the window; the window it took.
  bool statusWindow = false;
  HWND window = nullptr;
  HRESULT openResult = S_OK;
  // What the pass-through members return.
  HRESULT memberResult = S_OK;
  // _GetErrDescr writes `errorText` (unterminated) for `errorCode` and
  // returns `errorLength`.
  HRESULT errorCode = 0;
  std::string errorText;
  LONG errorLength = 0;
  // Run by Open, with the host's lock released.
  std::function<void()> duringOpen;
  // Calls of _EnumDeviceIDs.
  int enumerations = 0;
};

// A scanner object of the scripted modules: the interface's object first,
// then what the tests read and fire.
struct ScriptedScanner {
  ScannerImpl base;
  std::wstring id;
  void* context = nullptr;
  ScannerImageCallback image = nullptr;
  ScannerNotifyCallback notify = nullptr;
  LONG directCallbacks = -1;
};

struct ScannerScriptHost {
  std::recursive_mutex lock;
  std::map<std::string, ScannerModuleScript> modules;
  // Every entry point and member call, as "<what> <module or device id>".
  std::vector<std::string> calls;
};

}  // namespace devicetest

extern "C" __attribute__((visibility("default"))) devicetest::ScannerScriptHost*
SensorHubTestScannerScript();
