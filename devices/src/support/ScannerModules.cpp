/*
 * Loads scanner modules, resolves their entry points by name and keeps the usable ones in one
 * process-wide list. A record joins the list only after its required entry points were found and
 * its Init succeeded; otherwise its library and path are released. The list is emptied in one of
 * two ways: unloading terminates and frees each module, while keeping moves the records to
 * permanent storage with their code still loaded.
 */
#include "support/ScannerModules.h"

#include <new>

#include "platform/WinError.h"
#include "platform/WinText.h"
#include "support/KeptForever.h"

namespace sensorhub {
namespace {

template <typename Proc>
Proc Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(GetProcAddress(module, name));
}

// The module's file name in the ANSI code page, as the loader takes it.
std::string AnsiPath(const std::wstring& path) {
  // With an input length of -1 the result counts the terminating null, which pop_back drops.
  const int length =
      WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}

// Also takes a half-filled record: a missing library is skipped, and the reset leaves no stale
// handle or entry point.
void Release(FPSmmModule& record) {
  if (record.module != nullptr) FreeLibrary(record.module);
  SysFreeString(record.path);
  record = FPSmmModule{};
}

}  // namespace

std::vector<FPSmmModule>& ScannerModules() {
  // Never destroyed: the poll thread enumerates the modules until the
  // process's end stops it.
  static auto* const modules = new std::vector<FPSmmModule>;
  return *modules;
}

HRESULT LoadScannerModule(const std::wstring& path) {
  FPSmmModule record;
  record.path = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
  const std::string ansi = AnsiPath(path);
  if (record.path != nullptr && !ansi.empty()) record.module = LoadLibraryA(ansi.c_str());
  if (record.module != nullptr) {
    record.Init = Lookup<FPSmmInitProc>(record.module, FPSMM_INIT);
    record.Terminate = Lookup<FPSmmTerminateProc>(record.module, FPSMM_TERMINATE);
    record.CheckID = Lookup<FPSmmCheckIdProc>(record.module, FPSMM_CHECK_ID);
    record.CreateScannerImpl =
        Lookup<FPSmmCreateScannerImplProc>(record.module, FPSMM_CREATE_SCANNER_IMPL);
    record.GetDeviceCount = Lookup<FPSmmGetDeviceCountProc>(record.module, FPSMM_GET_DEVICE_COUNT);
    record.EnumDeviceIDs = Lookup<FPSmmEnumDeviceIdsProc>(record.module, FPSMM_ENUM_DEVICE_IDS);
    record.SetDeviceStatusHWnd =
        Lookup<FPSmmSetDeviceStatusHWndProc>(record.module, FPSMM_SET_DEVICE_STATUS_HWND);
    record.GetErrDescr = Lookup<FPSmmGetErrDescrProc>(record.module, FPSMM_GET_ERR_DESCR);
  }
  // SetDeviceStatusHWnd is left out of the test, as a module may lack it.
  const bool complete = record.Init != nullptr && record.Terminate != nullptr &&
                        record.CheckID != nullptr && record.CreateScannerImpl != nullptr &&
                        record.GetDeviceCount != nullptr && record.EnumDeviceIDs != nullptr &&
                        record.GetErrDescr != nullptr;
  if (!complete) {
    Release(record);
    return FPSS_E_BAD_MODULE;
  }
  const HRESULT initialized = record.Init();
  // Terminate is not called for a module whose Init failed.
  if (initialized < 0) {
    Release(record);
    return initialized;
  }
  try {
    // The list's copy now owns the library and the path, so the local record is not released on
    // success.
    ScannerModules().push_back(record);
  } catch (const std::bad_alloc&) {
    // A module that cannot be listed could never be terminated.
    record.Terminate();
    Release(record);
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

void UnloadScannerModules() {
  for (FPSmmModule& record : ScannerModules()) {
    // Terminate runs first, since its code is gone once the library is freed.
    record.Terminate();
    Release(record);
  }
  ScannerModules().clear();
}

std::size_t KeepScannerModules() {
  std::vector<FPSmmModule> modules;
  // The swap empties the list, so a later unload cannot reach the kept modules.
  modules.swap(ScannerModules());
  const std::size_t count = modules.size();
  KeptForever<FPSmmModule>::Keep(std::move(modules));
  return count;
}

}  // namespace sensorhub
