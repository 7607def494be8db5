// How the scanner-support exports that forward to a scanner's member
// function reach it: through the call gate (E_UNEXPECTED while the
// manager's last uninitialisation runs), then the handle looked up and the
// object held for the call (E_HANDLE when the lookup fails); the member's
// result passes through.
#pragma once

#include "ScannerModule.h"
#include "platform/WinError.h"
#include "support/CallGate.h"
#include "support/OpenedScanners.h"

namespace sensorhub {

template <typename Call>
HRESULT OnScanner(ScannerImpl* handle, Call call) {
  const GateEntry entry(ScannerCallGate());
  if (!entry) return E_UNEXPECTED;
  const ScannerCall held(handle);
  if (held.Result() < 0) return held.Result();
  return call(held.Object(), *held.Object()->table);
}

}  // namespace sensorhub
