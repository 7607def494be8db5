// The scanner manager exports.
#include <mutex>

#include "FPScanner.h"
#include "nbase/NCheck.h"
#include "NMemory.h"
#include "NStrings.h"
#include "modules/DeviceLookup.h"
#include "scanner/AvailableModules.h"
#include "scanner/FPScannerType.h"
#include "scanner/ScannerManager.h"

using sensorhub::ScannerManager;
using sensorhub::ScannerManagerState;

namespace {

// Handed to DeviceById as the way to read an id; the pointer is into the scanner's own record, so
// it lasts no longer than the scanner.
const NWChar* ScannerId(HNObject scanner) { return sensorhub::AsFPScanner(scanner).id; }

using sensorhub::ReportCallbacks;

// Stores a manager callback and its data once the manager is initialised.
template <typename Callback>
NResult SetManagerCallback(ReportCallbacks ScannerManagerState::*report,
                           Callback ReportCallbacks::*callback, void* ReportCallbacks::*param,
                           Callback value, void* pParam) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  // Reports copy the callbacks under this same lock, so none pairs a new callback with an old
  // parameter. One that has already copied them may still call the previous callback after this
  // returns.
  std::lock_guard lock(state.kind.lock);
  N_CHECK(sensorhub::CheckInitialized(state.kind));
  // NULL is stored like any other value and turns the form off, since a report skips callbacks
  // that are NULL.
  state.*report.*callback = value;
  state.*report.*param = pParam;
  return N_OK;
}

}  // namespace

// Works without an initialised manager: no state is checked and the manager's lock is not taken.
NInt FPScannerManGetAvailableModulesW(NWChar** pSzValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pSzValue);
  std::u16string text;
  N_CHECK(sensorhub::AvailableScannerModules(&text));
  N_CHECK(NStrCloneW(text.c_str(), pSzValue));
  // The length leaves out the terminator: for "Ab;Cd" it is 5.
  return static_cast<NInt>(text.size());
}

NInt FPScannerManGetAvailableModulesA(NAChar** pSzValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pSzValue);
  std::u16string text;
  N_CHECK(sensorhub::AvailableScannerModules(&text));
  N_CHECK(NStrW2A(text.c_str(), pSzValue));
  // Measured on the converted text, whose length may differ from that of the wide one.
  return static_cast<NInt>(std::char_traits<NAChar>::length(*pSzValue));
}

NResult FPScannerManInitialize(void) { return sensorhub::InitializeScannerManager(nullptr); }

// The list counts only for the call that sets the manager up; later calls just add a reference and
// ignore it. "A;;B" loads A and B, while an empty list loads no module and still initialises.
NResult FPScannerManInitializeWithModulesW(const NWChar* szModules) {
  return sensorhub::InitializeScannerManager(szModules);
}

NResult FPScannerManInitializeWithModulesA(const NAChar* szModules) {
  return sensorhub::ByNarrowId(szModules, [](const NWChar* wide) {
    return sensorhub::InitializeScannerManager(wide);
  });
}

// The result is dropped, so a last uninitialisation refused inside a callback leaves the manager
// initialised without the caller being told here.
void FPScannerManUninitialize(void) { sensorhub::UninitializeScannerManager(); }

NResult FPScannerManGetScannerCount(NInt* pValue) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  std::lock_guard lock(state.kind.lock);
  // Checked before the pointer, so a NULL pValue on an uninitialised manager is reported as not
  // initialised.
  N_CHECK(sensorhub::CheckInitialized(state.kind));
  N_CHECK_NOT_NULL(pValue);
  *pValue = state.kind.devices.Count;
  return N_OK;
}

// The index holds only for the list as it is now: after a count of 3, a removal reported in
// between leaves index 2 past the end.
NResult FPScannerManGetScanner(NInt index, HFPScanner* pHScanner) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  std::lock_guard lock(state.kind.lock);
  N_CHECK(sensorhub::CheckInitialized(state.kind));
  N_CHECK_NOT_NULL(pHScanner);
  return sensorhub::DeviceAt(state.kind, index, pHScanner);
}

NResult FPScannerManGetScannerByIdW(const NWChar* szId, HFPScanner* pHScanner) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  std::lock_guard lock(state.kind.lock);
  N_CHECK(sensorhub::CheckInitialized(state.kind));
  N_CHECK_NOT_NULL(pHScanner);
  // Searches the current list only, so a scanner whose removal was reported is no longer found,
  // though handles to it stay valid.
  return sensorhub::DeviceById(state.kind, szId, ScannerId, pHScanner);
}

NResult FPScannerManGetScannerByIdA(const NAChar* szId, HFPScanner* pHScanner) {
  // The text is converted before the manager's lock is taken; the wide form does the locking and
  // the checks.
  return sensorhub::ByNarrowId(szId, [pHScanner](const NWChar* wide) {
    return FPScannerManGetScannerByIdW(wide, pHScanner);
  });
}

// The three forms are stored side by side, so setting one leaves the others in place. Scanners
// found by the initialisation are not announced; they have to be read from the list.
NResult FPScannerManSetScannerAddedCallbackEx(FPScannerManScannerCallbackEx pCallback,
                                              void* pParam) {
  return SetManagerCallback(&ScannerManagerState::added, &ReportCallbacks::ex,
                            &ReportCallbacks::exParam, pCallback, pParam);
}

// Called after the Ex form. The id text is freed when the report ends, so the callback must copy
// what it keeps.
NResult FPScannerManSetScannerAddedCallbackA(FPScannerManScannerCallbackA pCallback, void* pParam) {
  return SetManagerCallback(&ScannerManagerState::added, &ReportCallbacks::narrow,
                            &ReportCallbacks::narrowParam, pCallback, pParam);
}

NResult FPScannerManSetScannerAddedCallbackW(FPScannerManScannerCallbackW pCallback, void* pParam) {
  return SetManagerCallback(&ScannerManagerState::added, &ReportCallbacks::wide,
                            &ReportCallbacks::wideParam, pCallback, pParam);
}

// Runs with the scanner already off the list and marked removed, but before its module object is
// released. It is skipped when no listed scanner has the id.
NResult FPScannerManSetScannerRemovedCallbackEx(FPScannerManScannerCallbackEx pCallback,
                                                void* pParam) {
  return SetManagerCallback(&ScannerManagerState::removed, &ReportCallbacks::ex,
                            &ReportCallbacks::exParam, pCallback, pParam);
}

// Called after the scanner's release, and even when no listed scanner had the id.
NResult FPScannerManSetScannerRemovedCallbackA(FPScannerManScannerCallbackA pCallback,
                                               void* pParam) {
  return SetManagerCallback(&ScannerManagerState::removed, &ReportCallbacks::narrow,
                            &ReportCallbacks::narrowParam, pCallback, pParam);
}

NResult FPScannerManSetScannerRemovedCallbackW(FPScannerManScannerCallbackW pCallback,
                                               void* pParam) {
  return SetManagerCallback(&ScannerManagerState::removed, &ReportCallbacks::wide,
                            &ReportCallbacks::wideParam, pCallback, pParam);
}
