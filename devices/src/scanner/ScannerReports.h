// The manager's system callback: arrivals add a scanner, removals release one,
// and the application's added and removed callbacks hear of both.
#pragma once

#include "ScannerModule.h"

namespace sensorhub {

void N_STDCALL ScannerManagerReport(void* userData, LONG kind, BSTR id);

// The scanner for the id (ordinal comparison), or NULL; under the lock.
HNObject FindScanner(const NWChar* id);

}  // namespace sensorhub
