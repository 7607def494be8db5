// The callbacks an FPScanner gives its module's scanner object, and its
// capturing-changed callback.
//
// A module callback reaches the application only through the scanners'
// call gate: while the last uninitialisation runs it is dropped, and those
// in flight are waited for, bounded, before the scanners go. When that wait
// runs out, a callback still in flight may go on using its FPScanner: the
// scanners are then kept (ScannerHandles.h) and their later callbacks
// dropped.
#pragma once

#include "FPScanner.h"
#include <ScannerModule.h>

namespace sensorhub {

// Context: the FPScanner.
void N_STDCALL ScannerImageScanned(void* context, LONG width, LONG height, const BYTE* pixels);
void N_STDCALL ScannerNotified(void* context, LONG type);
void N_STDCALL ScannerValueIgnored(void* context, LONG value);

// Calls the scanner's capturing-changed callback, if set, on this thread.
void CapturingChanged(HNObject hScanner);

}  // namespace sensorhub
