#include "scanner/ScannerReports.h"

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

void Arrived(ScannerManagerState& state, const NWChar* wide, const NAChar* narrow) {
  // The initial list or an earlier report may already hold the device.
  if (FindScanner(wide) != nullptr) return;
  HFPScanner scanner = nullptr;
  if (NFailed(FPScannerCreate(wide, &scanner))) return;
  if (NFailed(N_LIST_ADD(state.kind.devices, scanner))) {
    scanner->owner = nullptr;
    NObjectFree(scanner);
    return;
  }
  if (state.addedEx != nullptr) state.addedEx(scanner, state.addedExParam);
  if (state.addedA != nullptr) state.addedA(narrow, state.addedAParam);
  if (state.addedW != nullptr) state.addedW(wide, state.addedWParam);
}

void Left(ScannerManagerState& state, const NWChar* wide, const NAChar* narrow) {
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
    if (state.removedEx != nullptr) state.removedEx(scanner, state.removedExParam);
    scanner->owner = nullptr;
    NObjectFree(scanner);
    break;
  }
  if (state.removedA != nullptr) state.removedA(narrow, state.removedAParam);
  if (state.removedW != nullptr) state.removedW(wide, state.removedWParam);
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
  {
    std::lock_guard lock(state.lock);
    if (state.listening) {
      if (kind == SCANNER_DEVICE_ARRIVED) {
        Arrived(state, wide.c_str(), narrow);
      } else {
        Left(state, wide.c_str(), narrow);
      }
    }
  }
  NFree(narrow);
}

}  // namespace sensorhub
