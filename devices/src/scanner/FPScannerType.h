// The FPScanner object type: one opened scanner of the scanner-support layer
// with the application's callbacks, and its creation by the manager.
#pragma once

#include "FPScanner.h"
#include "ScannerModule.h"

namespace sensorhub {

struct FPScannerRecord {
  NObject header;
  NWChar* id;
  ScannerImpl* scanner;
  NInt capturing;
  // Set inside the removal report, just before the object is freed.
  NInt removed;
  FPScannerIsCapturingChangedCallback capturingChanged;
  void* capturingChangedParam;
  FPScannerFingerPlacedCallback fingerPlaced;
  void* fingerPlacedParam;
  FPScannerFingerRemovedCallback fingerRemoved;
  void* fingerRemovedParam;
  FPScannerImageScannedCallback imageScanned;
  void* imageScannedParam;
};

inline FPScannerRecord& AsFPScanner(HNObject hScanner) {
  return *reinterpret_cast<FPScannerRecord*>(hScanner);
}

const NType& FPScannerType();

// A new scanner for the device, owned by itself; -11 for a NULL id or
// result, -1 when the device cannot be opened.
NResult FPScannerCreate(const NWChar* szId, HFPScanner* pHScanner);

}  // namespace sensorhub
