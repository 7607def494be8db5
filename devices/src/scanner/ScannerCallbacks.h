// The callbacks an FPScanner gives its module's scanner object, and the
// FPScanners that the manager's last uninitialisation had to keep.
//
// A module callback reaches the application only through the scanners'
// call gate: while the last uninitialisation runs it is dropped, and those
// in flight are waited for, bounded, before the scanners go. When that wait
// runs out, a callback still in flight may go on using its FPScanner: the
// scanners are then kept instead of freed, and their later callbacks are
// dropped for good.
#pragma once

#include "FPScanner.h"
#include <ScannerModule.h>
#include "nbase/NList.h"

namespace sensorhub {

// Context: the FPScanner.
void N_STDCALL ScannerImageScanned(void* context, LONG width, LONG height, const BYTE* pixels);
void N_STDCALL ScannerNotified(void* context, LONG type);
void N_STDCALL ScannerValueIgnored(void* context, LONG value);

// Keeps the listed FPScanners for the rest of the process, never freed, and
// drops their callbacks from now on.
void KeepScanners(const NList<HNObject>& scanners);

}  // namespace sensorhub
