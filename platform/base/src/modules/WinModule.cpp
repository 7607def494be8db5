#include "platform/WinModule.h"
#include "platform/WinModuleEx.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "modules/LibrarySearch.h"
#include "errors/ShortMemory.h"
#include "modules/SystemModuleTable.h"
#include "text/WideStrings.h"
#include "threads/ModuleFiberSlots.h"
#include "platform/ModuleEntry.h"
#include "platform/PlatformRoot.h"
#include "platform/WinError.h"
#include "platform/WinThread.h"

namespace {

struct LoadedLibrary {
  void* handle;
  int loads;
};

using Step = void (*)();

// A module's entry (platform/ModuleEntry.h) and where it stands.
struct ModuleSteps {
  Step attach = nullptr;
  Step detach = nullptr;
  // By its constructors or its attach, and not detached since.
  bool setUp = true;
  // The thread that runs one of the steps now; 0 for none. Loads and frees
  // of the module on other threads wait for it, as a loader's lock makes
  // them wait for a module's constructors.
  DWORD stepping = 0;
};

struct ModuleState {
  std::mutex mutex;
  std::condition_variable stepEnded;
  std::optional<std::string> dllDirectory;  // host path
  std::optional<std::wstring> programPath;  // as the test gave it
  std::optional<std::string> programHostPath;
  std::map<HMODULE, LoadedLibrary> loaded;
  std::map<HMODULE, ModuleSteps> entries;
  // Modules kept loaded until the process ends.
  std::set<HMODULE> pinned;
};

// Never destroyed: modules are loaded and freed, and threads ask for their
// names, while the process's statics go.
ModuleState& State() {
  static ModuleState* const state = new ModuleState;
  return *state;
}

HMODULE ModuleHolding(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

// The address of a module's first loaded segment, which lies inside it.
const void* FirstSegment(const dl_phdr_info& info) {
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    if (info.dlpi_phdr[i].p_type == PT_LOAD) {
      return reinterpret_cast<const void*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    }
  }
  return nullptr;
}

// Calls `visit` (file name, module) for every loaded module, the program
// first (with an empty name), until it returns true.
template <typename Visit>
HMODULE FindLoadedModule(Visit visit) {
  struct Search {
    Visit& visit;
    HMODULE found = nullptr;
  } search{visit};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& search = *static_cast<Search*>(data);
        const HMODULE module = ModuleHolding(FirstSegment(*info));
        if (module == nullptr || !search.visit(std::string_view(info->dlpi_name), module)) return 0;
        search.found = module;
        return 1;
      },
      &search);
  return search.found;
}

HMODULE Program() {
  static const HMODULE program = FindLoadedModule([](std::string_view, HMODULE) { return true; });
  return program;
}

std::wstring ProgramFile() {
  {
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.programPath) return *state.programPath;
  }
  std::error_code ignored;
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ignored).string();
  return platform::Utf8ToWide(exe).value_or(L"");
}

std::optional<std::string> LibraryFilePath(HMODULE module) {
  Dl_info info{};
  if (dladdr(module, &info) == 0 || info.dli_fbase != module || info.dli_fname == nullptr) {
    return std::nullopt;
  }
  return std::string(info.dli_fname);
}

bool SameFileName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return (x >= 'A' && x <= 'Z' ? x | 0x20 : x) == (y >= 'A' && y <= 'Z' ? y | 0x20 : y); });
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Waits while another thread runs one of the module's steps.
void AwaitSteps(std::unique_lock<std::mutex>& lock, ModuleState& state, HMODULE module) {
  const DWORD self = GetCurrentThreadId();
  state.stepEnded.wait(lock, [&] {
    const auto found = state.entries.find(module);
    return found == state.entries.end() || found->second.stepping == 0 ||
           found->second.stepping == self;
  });
}

// Sets the module up (`setUp`) or marks it detached; the step that does it,
// marked as running on this thread, or null when the module is so already
// or names no such step.
Step BeginStep(ModuleState& state, HMODULE module, bool setUp) {
  const auto found = state.entries.find(module);
  if (found == state.entries.end() || found->second.setUp == setUp) return nullptr;
  ModuleSteps& steps = found->second;
  steps.setUp = setUp;
  const Step step = setUp ? steps.attach : steps.detach;
  if (step != nullptr) steps.stepping = GetCurrentThreadId();
  return step;
}

// Runs a step that BeginStep gave, outside the lock: a module's steps may
// load and free libraries.
void RunStep(HMODULE module, Step step) {
  if (step == nullptr) return;
  step();
  ModuleState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (const auto found = state.entries.find(module); found != state.entries.end()) {
      found->second.stepping = 0;
    }
  }
  state.stepEnded.notify_all();
}

// Counts a load; the first load of a module that stayed mapped after its
// detach sets it up again.
HMODULE Register(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
  const HMODULE module = ModuleHolding(map->l_ld);
  ModuleState& state = State();
  Step attach = nullptr;
  {
    std::unique_lock lock(state.mutex);
    AwaitSteps(lock, state, module);
    LoadedLibrary& entry = state.loaded[module];
    entry.handle = handle;
    if (++entry.loads == 1) attach = BeginStep(state, module, true);
  }
  RunStep(module, attach);
  return module;
}

HMODULE FailLoad(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// The files to try for a name with a folder, or in the program's folder and
// the DLL folder for a bare name.
std::vector<std::string> CandidateFiles(const std::vector<std::string>& names, bool hasFolder) {
  std::vector<std::string> files;
  if (hasFolder) {
    for (const std::string& name : names) {
      if (std::optional<std::string> host = platform::HostPath(std::string_view(name))) files.push_back(*host);
    }
    return files;
  }
  std::vector<std::string> folders;
  {
    ModuleState& state = State();
    std::lock_guard lock(state.mutex);
    folders.push_back(platform::ProgramFolder(state.programHostPath));
    if (state.dllDirectory) folders.push_back(*state.dllDirectory);
  }
  for (const std::string& folder : folders) {
    for (const std::string& name : names) files.push_back(folder + '/' + name);
  }
  return files;
}

std::string Absolute(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::absolute(path, ignored).string();
}

bool IsPinned(HMODULE module) {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  return state.pinned.count(module) != 0;
}

// The host's loader is told too, so that no dlclose unmaps the module or runs
// its destructors before the process ends. The program and the platform's
// layers are never unloaded anyway.
bool Pin(HMODULE module) {
  if (module == Program() || platform::IsSystemModule(module)) return true;
  const std::optional<std::string> path = LibraryFilePath(module);
  void* handle = path ? dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) : nullptr;
  if (handle == nullptr) return false;
  dlclose(handle);
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  state.pinned.insert(module);
  return true;
}

}  // namespace

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) try {
  if (fileName == nullptr || file != nullptr || (flags & ~LOAD_WITH_ALTERED_SEARCH_PATH) != 0) {
    return FailLoad(ERROR_INVALID_PARAMETER);
  }
  const std::optional<std::string> name = platform::WideToUtf8(fileName);
  if (!name) return FailLoad(ERROR_MOD_NOT_FOUND);
  const std::vector<std::string> names = platform::LibraryFileNames(*name);
  const bool hasFolder = name->find_first_of("\\/") != std::string::npos;
  if (!hasFolder) {
    if (const HMODULE layer = platform::FindSystemModule(*name)) return layer;
  }

  for (const std::string& candidate : CandidateFiles(names, hasFolder)) {
    switch (platform::ExamineLibraryFile(candidate)) {
      case platform::LibraryFile::Missing: continue;
      case platform::LibraryFile::WrongFormat: return FailLoad(ERROR_BAD_EXE_FORMAT);
      case platform::LibraryFile::Loadable: break;
    }
    // A file that is there but does not load lacks a dependency.
    void* handle = dlopen(Absolute(candidate).c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle != nullptr ? Register(handle) : FailLoad(ERROR_MOD_NOT_FOUND);
  }
  if (!hasFolder) {
    for (const std::string& candidate : names) {
      if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return Register(handle);
    }
  }
  return FailLoad(ERROR_MOD_NOT_FOUND);
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(HMODULE{nullptr});
}

HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

BOOL FreeLibrary(HMODULE module) {
  // The platform's layers stay for the life of the process, as the system
  // libraries they stand for do.
  if (platform::IsSystemModule(module)) return TRUE;
  void* handle = nullptr;
  Step detach = nullptr;
  bool lastLoad = false;
  {
    ModuleState& state = State();
    std::unique_lock lock(state.mutex);
    AwaitSteps(lock, state, module);
    const auto entry = state.loaded.find(module);
    if (entry == state.loaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    handle = entry->second.handle;
    if (--entry->second.loads == 0) {
      state.loaded.erase(entry);
      lastLoad = true;
      detach = BeginStep(state, module, false);
    }
  }
  // The slots the module left allocated go after its detach, which may still
  // end threads that clean up their own values, and before the unmapping;
  // not while the module is pinned, for a thread that could not be ended and
  // may still use them. A pinned module stays mapped: its statics go at the
  // process's end.
  RunStep(module, detach);
  if (lastLoad && !IsPinned(module)) platform::FreeFiberSlotsOf(module);
  dlclose(handle);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) try {
  SetLastError(ERROR_PROC_NOT_FOUND);
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (reinterpret_cast<ULONG_PTR>(procName) < 0x10000) return nullptr;  // an ordinal
  if (const std::optional<FARPROC> layerExport = platform::FindSystemExport(module, procName)) {
    if (*layerExport != nullptr) SetLastError(ERROR_SUCCESS);
    return *layerExport;
  }
  void* handle = nullptr;
  if (module == Program()) {
    handle = dlopen(nullptr, RTLD_NOW);
  } else if (const std::optional<std::string> path = LibraryFilePath(module)) {
    handle = dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD);
  }
  if (handle == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(handle, procName);
  dlclose(handle);
  // dlsym also searches the module's dependencies; GetProcAddress finds only
  // what the module itself exports.
  if (symbol == nullptr || ModuleHolding(symbol) != module) return nullptr;
  SetLastError(ERROR_SUCCESS);
  return reinterpret_cast<FARPROC>(symbol);
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FARPROC{nullptr});
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) try {
  if (moduleName == nullptr) return Program();
  const std::optional<std::string> name = platform::WideToUtf8(moduleName);
  if (name && name->find_first_of("\\/") == std::string::npos) {
    if (const HMODULE layer = platform::FindSystemModule(*name)) return layer;
  }
  std::vector<std::string> names = name ? platform::LibraryFileNames(*name) : std::vector<std::string>{};
  const std::string program = platform::WideToUtf8(ProgramFile()).value_or("");
  const HMODULE found = FindLoadedModule([&](std::string_view file, HMODULE module) {
    const std::string_view base = BaseName(module == Program() ? std::string_view(program) : file);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& candidate) { return SameFileName(BaseName(candidate), base); });
  });
  if (found == nullptr) SetLastError(ERROR_MOD_NOT_FOUND);
  return found;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(HMODULE{nullptr});
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) try {
  std::wstring path;
  if (module == nullptr || module == Program()) {
    path = ProgramFile();
  } else if (const std::optional<std::string> file = LibraryFilePath(module)) {
    path = platform::Utf8ToWide(Absolute(*file)).value_or(L"");
  } else {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (size == 0 || fileName == nullptr) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() < size) {
    std::copy(path.begin(), path.end(), fileName);
    fileName[path.size()] = L'\0';
    return static_cast<DWORD>(path.size());
  }
  std::copy_n(path.begin(), size - 1, fileName);
  fileName[size - 1] = L'\0';
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(DWORD{0});
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module) try {
  constexpr DWORD kCounting = GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (module == nullptr || (flags & ~(kCounting | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) != 0 ||
      (flags & kCounting) == 0 || (flags & kCounting) == kCounting) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) != 0
                ? ModuleHolding(reinterpret_cast<const void*>(moduleName))
                : GetModuleHandleW(moduleName);
  if (*module != nullptr && ((flags & GET_MODULE_HANDLE_EX_FLAG_PIN) == 0 || Pin(*module))) {
    return TRUE;
  }
  *module = nullptr;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return FALSE;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

BOOL SetDllDirectoryW(LPCWSTR pathName) try {
  std::optional<std::string> folder;
  if (pathName != nullptr && *pathName != L'\0') {
    folder = platform::HostPath(pathName);
    if (!folder) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    folder = Absolute(*folder);
  }
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  state.dllDirectory = std::move(folder);
  return TRUE;
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

namespace platform {

HMODULE ModuleFromAddress(const void* address) { return ModuleHolding(address); }

void SetModuleEntry(HMODULE module, void (*attach)(), void (*detach)()) {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  ModuleSteps& steps = state.entries[module];
  steps.attach = attach;
  steps.detach = detach;
  steps.setUp = true;
}

void ClearModuleEntry(HMODULE module) {
  ModuleState& state = State();
  {
    std::lock_guard lock(state.mutex);
    state.entries.erase(module);
  }
  state.stepEnded.notify_all();
}

void SetProgramPath(std::wstring_view path) {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  if (path.empty()) {
    state.programPath.reset();
    state.programHostPath.reset();
  } else {
    state.programPath = std::wstring(path);
    state.programHostPath = HostPath(path);
  }
}

}  // namespace platform
