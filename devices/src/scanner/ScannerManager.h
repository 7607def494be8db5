// The scanner manager: the process's FPScanner list, kept current from the
// device monitor's reports, and its life cycle by reference count.
//
// The manager's lock guards the list and the callbacks; the list exports and
// the reports take it, so no caller gets a scanner that a report is freeing.
// It is recursive, so that the added and removed callbacks may call the list
// exports.
#pragma once

#include <mutex>

#include "FPScanner.h"
#include "info/Texts.h"
#include "modules/DeviceKind.h"
#include "scanner/AvailableModules.h"

namespace sensorhub {

struct ScannerManagerState {
  std::recursive_mutex lock;
  // Reference count and the scanner list.
  DeviceKind kind{.folderName = kScannerFolder,
                  .create = nullptr,
                  .notInitializedText = text::kFPScannerManNotInitialized};
  // Set while the list is complete; reports before and after it do nothing.
  bool listening = false;
  FPScannerManScannerCallbackEx addedEx = nullptr;
  void* addedExParam = nullptr;
  FPScannerManScannerCallbackA addedA = nullptr;
  void* addedAParam = nullptr;
  FPScannerManScannerCallbackW addedW = nullptr;
  void* addedWParam = nullptr;
  FPScannerManScannerCallbackEx removedEx = nullptr;
  void* removedExParam = nullptr;
  FPScannerManScannerCallbackA removedA = nullptr;
  void* removedAParam = nullptr;
  FPScannerManScannerCallbackW removedW = nullptr;
  void* removedWParam = nullptr;
};

ScannerManagerState& ScannerManager();

// `modules`: the module list text, NULL for every available module.
NResult InitializeScannerManager(const NWChar* modules);
void UninitializeScannerManager();

}  // namespace sensorhub
