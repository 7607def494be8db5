#include "scanner/ScannerReports.h"

#include <mutex>
#include <string>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStrings.h"
#include "modules/DeviceLookup.h"
#include "scanner/FPScannerType.h"
#include "scanner/ScannerManager.h"
#include "support/IdText.h"

namespace sensorhub {
namespace {

const NWChar* ScannerId(HNObject scanner) { return AsFPScanner(scanner).id; }

// A report's work once it released the manager's lock: the application's
// callbacks, which may call the manager's exports or stop a scanner, and
// the freeing of a scanner, whose stop waits for its callbacks. The report
// holds its scanner by then: an added one stays listed (the tear-down waits
// for a report in flight before it frees the list), a removed one is no
// longer listed.
struct ReportOutcome {
  ReportCallbacks callbacks;
  // For the Ex form.
  HNObject scanner = nullptr;
  // Freed after the Ex form.
  HNObject freed = nullptr;
};

// Under the lock: a new listed scanner for the id, unless one is listed.
// A failure ends the report without callbacks (none are set).
ReportOutcome Arrived(ScannerManagerState& state, const NWChar* wide) {
  ReportOutcome outcome;
  // The initial list or an earlier report may already hold the device.
  if (FindScanner(wide) != nullptr) return outcome;
  HFPScanner scanner = nullptr;
  if (NFailed(FPScannerCreate(wide, &scanner))) return outcome;
  if (NFailed(N_LIST_ADD(state.kind.devices, scanner))) {
    outcome.freed = scanner;
    return outcome;
  }
  outcome.callbacks = state.added;
  outcome.scanner = scanner;
  return outcome;
}

// Under the lock: the scanner of the id taken out of the list, marked gone.
// Found or not, the A and W forms hear of the device.
ReportOutcome Left(ScannerManagerState& state, const NWChar* wide) {
  ReportOutcome outcome{.callbacks = state.removed};
  NList<HNObject>& scanners = state.kind.devices;
  for (NInt i = 0; i < scanners.Count; ++i) {
    const HFPScanner scanner = scanners.Items[i];
    NInt order = 0;
    if (NFailed(NStrCompareW(wide, ScannerId(scanner), 0, &order)) || order != 0) continue;
    FPScannerRecord& record = AsFPScanner(scanner);
    // Capturing set: the disposal stops the scanner object before it goes.
    record.capturing = NTrue;
    record.removed = NTrue;
    N_LIST_REMOVE_AT(scanners, i);
    outcome.scanner = scanner;
    outcome.freed = scanner;
    break;
  }
  return outcome;
}

// After the lock: the Ex form while the scanner is valid, the freeing, then
// the A and W forms.
void Finish(const ReportOutcome& outcome, const NWChar* wide, const NAChar* narrow) {
  const ReportCallbacks& callbacks = outcome.callbacks;
  if (outcome.scanner != nullptr && callbacks.ex != nullptr) {
    callbacks.ex(outcome.scanner, callbacks.exParam);
  }
  if (outcome.freed != nullptr) FreeDevice(outcome.freed);
  if (callbacks.narrow != nullptr) callbacks.narrow(narrow, callbacks.narrowParam);
  if (callbacks.wide != nullptr) callbacks.wide(wide, callbacks.wideParam);
}

}  // namespace

HNObject FindScanner(const NWChar* id) {
  HNObject found = nullptr;
  DeviceById(ScannerManager().kind, id, ScannerId, &found);
  return found;
}

void N_STDCALL ScannerManagerReport(void*, LONG kind, BSTR id) {
  if (kind != SCANNER_DEVICE_ARRIVED && kind != SCANNER_DEVICE_REMOVED) return;
  const std::u16string wide = IdFromBstr(id);
  NAChar* narrow = nullptr;
  if (NFailed(NStrW2A(wide.c_str(), &narrow))) return;
  ScannerManagerState& state = ScannerManager();
  ReportOutcome outcome;
  {
    std::lock_guard lock(state.lock);
    if (state.listening) {
      outcome = kind == SCANNER_DEVICE_ARRIVED ? Arrived(state, wide.c_str())
                                               : Left(state, wide.c_str());
    }
  }
  Finish(outcome, wide.c_str(), narrow);
  NFree(narrow);
}

}  // namespace sensorhub
