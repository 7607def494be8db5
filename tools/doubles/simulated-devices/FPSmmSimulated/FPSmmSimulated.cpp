// The simulated fingerprint-scanner module FPSmmSimulated: the entry points
// of a scanner module over the .scanner files of the platform root. Adding
// or deleting a file plugs or unplugs a scanner for the device monitor,
// which polls this module (it has no status window).
#include <algorithm>

#include "ScannerFiles.h"
#include "SimulatedScanner.h"
#include "platform/WinError.h"

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

MODULE_EXPORT HRESULT _Init() { return S_OK; }

MODULE_EXPORT HRESULT _Terminate() { return S_OK; }

MODULE_EXPORT HRESULT _CheckID(BSTR id) try {
  if (id == nullptr) return E_INVALIDARG;
  const std::vector<simdevices::ScannerFile> files = simdevices::FindScannerFiles();
  const bool known = std::any_of(files.begin(), files.end(),
                                 [id](const simdevices::ScannerFile& file) { return file.id == id; });
  return known ? S_OK : E_FAIL;
} catch (...) {
  return E_FAIL;
}

MODULE_EXPORT HRESULT _CreateScannerImpl(ScannerImpl** ppScanner) {
  if (ppScanner == nullptr) return E_POINTER;
  *ppScanner = simdevices::NewSimulatedScanner();
  return *ppScanner != nullptr ? S_OK : E_OUTOFMEMORY;
}

MODULE_EXPORT HRESULT _GetDeviceCount(LONG* pCount) try {
  if (pCount == nullptr) return E_POINTER;
  *pCount = static_cast<LONG>(simdevices::FindScannerFiles().size());
  return S_OK;
} catch (...) {
  return E_FAIL;
}

MODULE_EXPORT HRESULT _EnumDeviceIDs(LONG capacity, BSTR* ids, LONG* pCount) try {
  if (ids == nullptr || pCount == nullptr) return E_POINTER;
  LONG count = 0;
  for (const simdevices::ScannerFile& file : simdevices::FindScannerFiles()) {
    if (count == capacity) break;
    ids[count++] = SysAllocString(file.id.c_str());
  }
  *pCount = count;
  return S_OK;
} catch (...) {
  return E_FAIL;
}

MODULE_EXPORT LONG _GetErrDescr(HRESULT, char*, LONG) { return 0; }
