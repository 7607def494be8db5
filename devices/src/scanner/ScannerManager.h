// The scanner manager: the process's FPScanner list, kept current from the
// device monitor's reports, and its life cycle by reference count.
//
// The kind's transition lock lets one set-up or last tear-down run at a
// time. Its lock guards the count, the list and the callbacks; the list
// exports and the reports take it, so no caller gets a scanner that a
// report is taking out. Nothing that may wait for a scanner's callbacks
// runs under it: the reports call the application's callbacks and release
// a scanner that left once they let go of it, since those callbacks may
// call the manager's exports. It is recursive, so that a module called
// under it (the set-up opens the initial scanners) may call the list
// exports.
#pragma once

#include "FPScanner.h"
#include "info/Texts.h"
#include "modules/DeviceKind.h"
#include "scanner/AvailableModules.h"

namespace sensorhub {

// The application's callbacks of one kind of report: a scanner added, or
// removed.
struct ReportCallbacks {
  FPScannerManScannerCallbackEx ex = nullptr;
  void* exParam = nullptr;
  FPScannerManScannerCallbackA narrow = nullptr;
  void* narrowParam = nullptr;
  FPScannerManScannerCallbackW wide = nullptr;
  void* wideParam = nullptr;
};

struct ScannerManagerState {
  // Reference count and the scanner list, with the two locks.
  DeviceKind kind{.folderName = kScannerFolder,
                  .create = nullptr,
                  .notInitializedText = text::kFPScannerManNotInitialized};
  // Set while the list is complete; reports before and after it do nothing.
  bool listening = false;
  ReportCallbacks added;
  ReportCallbacks removed;
};

// Never destroyed: a report given up on may end after the process's
// statics are gone.
ScannerManagerState& ScannerManager();

// `modules`: the module list text, NULL for every available module. -7
// from within one of the library's callbacks while another thread sets the
// manager up or tears it down (it waits for those callbacks).
NResult InitializeScannerManager(const NWChar* modules);
// -7 for the last uninitialisation from within one of the library's
// callbacks (a scanner's or a report's), which it would wait for: the
// manager stays initialised; and as for the initialisation.
NResult UninitializeScannerManager();

}  // namespace sensorhub
