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

const NWChar* ScannerId(HNObject scanner) { return sensorhub::AsFPScanner(scanner).id; }

// Stores a manager callback and its data once the manager is initialised.
template <typename Callback>
NResult SetManagerCallback(Callback ScannerManagerState::*callback,
                           void* ScannerManagerState::*param, Callback value, void* pParam) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  std::lock_guard lock(state.lock);
  N_CHECK(sensorhub::CheckInitialized(state.kind));
  state.*callback = value;
  state.*param = pParam;
  return N_OK;
}

}  // namespace

NInt FPScannerManGetAvailableModulesW(NWChar** pSzValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pSzValue);
  std::u16string text;
  N_CHECK(sensorhub::AvailableScannerModules(&text));
  N_CHECK(NStrCloneW(text.c_str(), pSzValue));
  return static_cast<NInt>(text.size());
}

NInt FPScannerManGetAvailableModulesA(NAChar** pSzValue) {
  NErrorReset();
  N_CHECK_NOT_NULL(pSzValue);
  std::u16string text;
  N_CHECK(sensorhub::AvailableScannerModules(&text));
  N_CHECK(NStrW2A(text.c_str(), pSzValue));
  return static_cast<NInt>(std::char_traits<NAChar>::length(*pSzValue));
}

NResult FPScannerManInitialize(void) { return sensorhub::InitializeScannerManager(nullptr); }

NResult FPScannerManInitializeWithModulesW(const NWChar* szModules) {
  return sensorhub::InitializeScannerManager(szModules);
}

NResult FPScannerManInitializeWithModulesA(const NAChar* szModules) {
  return sensorhub::ByNarrowId(szModules, [](const NWChar* wide) {
    return sensorhub::InitializeScannerManager(wide);
  });
}

void FPScannerManUninitialize(void) { sensorhub::UninitializeScannerManager(); }

NResult FPScannerManGetScannerCount(NInt* pValue) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  std::lock_guard lock(state.lock);
  N_CHECK(sensorhub::CheckInitialized(state.kind));
  N_CHECK_NOT_NULL(pValue);
  *pValue = state.kind.devices.Count;
  return N_OK;
}

NResult FPScannerManGetScanner(NInt index, HFPScanner* pHScanner) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  std::lock_guard lock(state.lock);
  N_CHECK(sensorhub::CheckInitialized(state.kind));
  N_CHECK_NOT_NULL(pHScanner);
  return sensorhub::DeviceAt(state.kind, index, pHScanner);
}

NResult FPScannerManGetScannerByIdW(const NWChar* szId, HFPScanner* pHScanner) {
  NErrorReset();
  ScannerManagerState& state = ScannerManager();
  std::lock_guard lock(state.lock);
  N_CHECK(sensorhub::CheckInitialized(state.kind));
  N_CHECK_NOT_NULL(pHScanner);
  return sensorhub::DeviceById(state.kind, szId, ScannerId, pHScanner);
}

NResult FPScannerManGetScannerByIdA(const NAChar* szId, HFPScanner* pHScanner) {
  return sensorhub::ByNarrowId(szId, [pHScanner](const NWChar* wide) {
    return FPScannerManGetScannerByIdW(wide, pHScanner);
  });
}

NResult FPScannerManSetScannerAddedCallbackEx(FPScannerManScannerCallbackEx pCallback,
                                              void* pParam) {
  return SetManagerCallback(&ScannerManagerState::addedEx, &ScannerManagerState::addedExParam,
                            pCallback, pParam);
}

NResult FPScannerManSetScannerAddedCallbackA(FPScannerManScannerCallbackA pCallback, void* pParam) {
  return SetManagerCallback(&ScannerManagerState::addedA, &ScannerManagerState::addedAParam,
                            pCallback, pParam);
}

NResult FPScannerManSetScannerAddedCallbackW(FPScannerManScannerCallbackW pCallback, void* pParam) {
  return SetManagerCallback(&ScannerManagerState::addedW, &ScannerManagerState::addedWParam,
                            pCallback, pParam);
}

NResult FPScannerManSetScannerRemovedCallbackEx(FPScannerManScannerCallbackEx pCallback,
                                                void* pParam) {
  return SetManagerCallback(&ScannerManagerState::removedEx, &ScannerManagerState::removedExParam,
                            pCallback, pParam);
}

NResult FPScannerManSetScannerRemovedCallbackA(FPScannerManScannerCallbackA pCallback,
                                               void* pParam) {
  return SetManagerCallback(&ScannerManagerState::removedA, &ScannerManagerState::removedAParam,
                            pCallback, pParam);
}

NResult FPScannerManSetScannerRemovedCallbackW(FPScannerManScannerCallbackW pCallback,
                                               void* pParam) {
  return SetManagerCallback(&ScannerManagerState::removedW, &ScannerManagerState::removedWParam,
                            pCallback, pParam);
}
