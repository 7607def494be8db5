// The scanner-support exports over the library as a whole: its set-up, the
// device ids, opening and releasing scanners, and the report routing.
#include "FPScanner.h"
#include "NErrors.h"
#include "ScannerModule.h"
#include "monitor/DeviceMonitor.h"
#include "scanner/ScannerManager.h"
#include "platform/WinError.h"
#include "support/CallGate.h"
#include "support/CallbackScope.h"
#include "support/OpenedScanners.h"

HRESULT Init(void) {
  const NResult result = FPScannerManInitialize();
  if (NSucceeded(result)) return S_OK;
  NErrorAppend("Init", nullptr, 0);
  return E_FAIL;
}

HRESULT Terminate(void) {
  // Refused from within one of the library's callbacks, which it would wait
  // for.
  return NSucceeded(sensorhub::UninitializeScannerManager()) ? S_OK : E_UNEXPECTED;
}

HRESULT GetDeviceCount(LONG* pCount) {
  if (pCount == nullptr) return E_INVALIDARG;
  *pCount = sensorhub::DeviceMonitor().DeviceCount();
  return S_OK;
}

HRESULT EnumDeviceIDs(LONG capacity, BSTR* ids, LONG* pCount) {
  return sensorhub::DeviceMonitor().EnumDeviceIDs(capacity, ids, pCount);
}

// Both refused while the scanners' last uninitialisation runs: the modules
// that make and delete the objects are about to go.
HRESULT CreateScanner(BSTR id, ScannerImpl** pHandle) {
  const sensorhub::GateEntry entry(sensorhub::ScannerCallGate());
  if (!entry) return E_UNEXPECTED;
  return sensorhub::OpenScanner(id, sensorhub::ScannerOwner::kApplication, pHandle);
}

HRESULT ReleaseHandle(ScannerImpl* handle) {
  if (handle == nullptr) return S_OK;
  const sensorhub::GateEntry entry(sensorhub::ScannerCallGate());
  if (!entry) return E_UNEXPECTED;
  return sensorhub::ReleaseScanner(handle, sensorhub::ScannerOwner::kApplication);
}

HRESULT UseDirectCallbacks(LONG flag) {
  sensorhub::DeviceMonitor().SetDirectCallbacks(flag);
  sensorhub::ForEachScannerUseDirectCallbacks(flag);
  return S_OK;
}

HRESULT SetSystemCallback(void* userData, ScannerSystemCallback callback) {
  sensorhub::DeviceMonitor().SetSystemCallback(userData, callback);
  // A report of the old callback finishes first, so that its data can go;
  // from within a report it would wait for itself.
  if (!sensorhub::CallbackScope::InsideAny()) sensorhub::DeviceMonitor().AwaitReports();
  return S_OK;
}
