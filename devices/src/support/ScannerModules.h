// The loaded fingerprint-scanner modules, in load order.
//
// The list changes only in the manager's initialisation and uninitialisation,
// while the monitor is stopped, so the monitor's poll thread reads it
// without a lock of its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ScannerModule.h"
#include "platform/WinModule.h"

namespace sensorhub {

struct FPSmmModule {
  HMODULE module = nullptr;
  // The full path of the file.
  BSTR path = nullptr;
  FPSmmInitProc Init = nullptr;
  FPSmmTerminateProc Terminate = nullptr;
  FPSmmCheckIdProc CheckID = nullptr;
  FPSmmCreateScannerImplProc CreateScannerImpl = nullptr;
  FPSmmGetDeviceCountProc GetDeviceCount = nullptr;
  FPSmmEnumDeviceIdsProc EnumDeviceIDs = nullptr;
  // Null when the module has none or its call failed: the monitor polls it.
  FPSmmSetDeviceStatusHWndProc SetDeviceStatusHWnd = nullptr;
  FPSmmGetErrDescrProc GetErrDescr = nullptr;
};

std::vector<FPSmmModule>& ScannerModules();

// Loads the module at `path` and appends it when its _Init succeeds. A file
// that does not load, lacks a required entry point or fails _Init is
// skipped: FPSS_E_BAD_MODULE for the first two, the _Init result for the
// last; callers go on with the next module either way.
HRESULT LoadScannerModule(const std::wstring& path);

// _Terminate, unload and forget every module, in load order.
void UnloadScannerModules();
// Forgets every module without terminating or unloading it
// (KeptForever.h); returns how many were kept.
std::size_t KeepScannerModules();

}  // namespace sensorhub
