// The FPScanner object type: one opened scanner of the scanner-support layer
// with the application's callbacks, its creation by the manager, and the
// release of its scanner object when its device leaves or the manager goes.
#pragma once

#include "FPScanner.h"
#include "ScannerModule.h"

namespace sensorhub {

struct ScannerControl;

// The fields from `capturing` to the callbacks are read and written under
// control->fields.
struct FPScannerRecord {
  NObject header;
  NWChar* id;
  // The scanner-support layer's object, NULL once released.
  ScannerImpl* scanner;
  NInt capturing;
  // Set when the device left (or the manager went): starts and callback
  // changes are refused, callbacks dropped.
  NInt removed;
  FPScannerIsCapturingChangedCallback capturingChanged;
  void* capturingChangedParam;
  FPScannerFingerPlacedCallback fingerPlaced;
  void* fingerPlacedParam;
  FPScannerFingerRemovedCallback fingerRemoved;
  void* fingerRemovedParam;
  FPScannerImageScannedCallback imageScanned;
  void* imageScannedParam;
  ScannerControl* control;
};

inline FPScannerRecord& AsFPScanner(HNObject hScanner) {
  return *reinterpret_cast<FPScannerRecord*>(hScanner);
}

const NType& FPScannerType();

// A new scanner for the device, owned by itself and counted in the manager's
// round (ScannerHandles.h); -11 for a NULL id or result, -1 when the device
// cannot be opened.
NResult FPScannerCreate(const NWChar* szId, HFPScanner* pHScanner);

// Marks the scanner removed, then stops it and releases its scanner object
// (after its callbacks were taken back, so that no call of the module
// reaches the record any more). Idempotent. From within a scanner callback,
// where the stop could join the calling thread, only the mark is made: the
// object goes with the manager's last uninitialisation.
void ReleaseScannerObject(HNObject hScanner);

}  // namespace sensorhub
