#include "scanner/ScannerReports.h"

#include <mutex>
#include <string>

#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStrings.h"
#include "modules/DeviceLookup.h"
#include "scanner/FPScannerType.h"
#include "scanner/ScannerControl.h"
#include "scanner/ScannerHandles.h"
#include "scanner/ScannerManager.h"
#include "support/IdText.h"

namespace sensorhub {
namespace {

const NWChar* ScannerId(HNObject scanner) { return AsFPScanner(scanner).id; }

// A report's work once it released the manager's lock: the application's
// callbacks, which may call the manager's exports or stop a scanner, and
// the release of a scanner that left, whose stop waits for its callbacks.
// The report holds its scanner meanwhile.
struct ReportOutcome {
  ReportCallbacks callbacks;
  // For the Ex form, held.
  ScannerHold scanner;
  // Released after the Ex form.
  bool left = false;
};

// Under the lock: a new listed scanner for the id, unless one is listed.
// A failure ends the report without callbacks (none are set).
void Arrived(ScannerManagerState& state, const NWChar* wide, ReportOutcome* outcome) {
  // The initial list or an earlier report may already hold the device.
  if (FindScanner(wide) != nullptr) return;
  HFPScanner scanner = nullptr;
  if (NFailed(FPScannerCreate(wide, &scanner))) return;
  if (NFailed(N_LIST_ADD(state.kind.devices, scanner))) {
    // Unlisted, it stays in the round until the tear-down.
    ReleaseScannerObject(scanner);
    return;
  }
  outcome->callbacks = state.added;
  outcome->scanner.Take(scanner);
}

// Under the lock: the scanner of the id taken out of the list, marked gone.
// Found or not, the A and W forms hear of the device.
void Left(ScannerManagerState& state, const NWChar* wide, ReportOutcome* outcome) {
  outcome->callbacks = state.removed;
  NList<HNObject>& scanners = state.kind.devices;
  for (NInt i = 0; i < scanners.Count; ++i) {
    const HFPScanner scanner = scanners.Items[i];
    NInt order = 0;
    if (NFailed(NStrCompareW(wide, ScannerId(scanner), 0, &order)) || order != 0) continue;
    {
      FPScannerRecord& record = AsFPScanner(scanner);
      std::lock_guard fields(record.control->fields);
      record.removed = NTrue;
    }
    N_LIST_REMOVE_AT(scanners, i);
    outcome->scanner.Take(scanner);
    outcome->left = true;
    break;
  }
}

// After the lock: the Ex form while the scanner is valid, the release, then
// the A and W forms.
void Finish(const ReportOutcome& outcome, const NWChar* wide, const NAChar* narrow) {
  const ReportCallbacks& callbacks = outcome.callbacks;
  const HNObject scanner = outcome.scanner.Handle();
  if (scanner != nullptr && callbacks.ex != nullptr) callbacks.ex(scanner, callbacks.exParam);
  if (outcome.left) ReleaseScannerObject(scanner);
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
    std::lock_guard lock(state.kind.lock);
    if (state.listening) {
      if (kind == SCANNER_DEVICE_ARRIVED) {
        Arrived(state, wide.c_str(), &outcome);
      } else {
        Left(state, wide.c_str(), &outcome);
      }
    }
  }
  Finish(outcome, wide.c_str(), narrow);
  NFree(narrow);
}

}  // namespace sensorhub
