/*
 * Lists a kind's modules by searching its folder for files whose names begin with the folder's
 * name and end in the module extension. Each hit is copied without the extension into the caller's
 * list, which then owns the copy until FreeModuleNames. Names added before a failure stay in the
 * list, so the caller frees it on either outcome.
 */
#include <string>
#include <string_view>

#include "nbase/NCheck.h"
#include "info/Texts.h"
#include "modules/ModuleFolder.h"
#include "modules/ModuleNames.h"
#include "platform/WinError.h"
#include "platform/WinFind.h"

namespace sensorhub {
namespace {

constexpr std::wstring_view kModuleExtension = L".so";

// A new copy of the name in the core's memory.
NResult CloneName(std::wstring_view name, wchar_t** pCopy) {
  void* block = nullptr;
  N_CHECK(NAlloc((name.size() + 1) * sizeof(wchar_t), &block));
  auto* copy = static_cast<wchar_t*>(block);
  name.copy(copy, name.size());
  // string_view::copy writes no terminator, which is why the block has room for one more
  // character.
  copy[name.size()] = L'\0';
  *pCopy = copy;
  return N_OK;
}

NResult AddName(std::wstring_view name, ModuleNames* pDriverNames) {
  wchar_t* copy = nullptr;
  N_CHECK(CloneName(name, &copy));
  const NResult result = N_LIST_ADD(*pDriverNames, copy);
  // The list takes over the copy only when the add succeeds.
  if (NFailed(result)) NFree(copy);
  return result;
}

bool MeansNoModules(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_NO_MORE_FILES;
}

// Closes the search however it ends.
struct SearchHandle {
  HANDLE handle;
  ~SearchHandle() {
    if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
  }
};

}  // namespace

void FreeModuleNames(ModuleNames& names) {
  for (NInt i = 0; i < names.Count; ++i) NFree(names.Items[i]);
  nbase::ListFree(names);
}

NResult SensorHubFindModules(const wchar_t* folderName, ModuleNames* pDriverNames) {
  std::wstring folder;
  N_CHECK(ModulesFolder(folderName, &folder));
  const std::wstring_view prefix(folderName);
  if (prefix.size() + 1 > kDirectoryLimit) {
    return nbase::Fail(N_E_FAILED, text::kAppendSearchPattern);
  }
  const std::wstring pattern = folder + std::wstring(prefix) + L"*" + std::wstring(kModuleExtension);
  if (pattern.size() >= kPathLimit) return nbase::Fail(N_E_FAILED, text::kMakeModulesPath);

  WIN32_FIND_DATAW found{};
  SearchHandle search{FindFirstFileW(pattern.c_str(), &found)};
  if (search.handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return MeansNoModules(error) ? N_OK : nbase::FailWin32(error, "FindFirstFileW");
  }
  // FindFirstFileW has already filled found with the first match, so the loop advances at its end.
  do {
    const std::wstring_view name(found.cFileName);
    // For "ICmm", the file "ICmmA.so" has 8 characters, more than 4 + 3, and gives "ICmmA";
    // "ICmm.so" has 7 and is skipped.
    if (name.size() > prefix.size() + kModuleExtension.size()) {
      N_CHECK(AddName(name.substr(0, name.size() - kModuleExtension.size()), pDriverNames));
    }
  } while (FindNextFileW(search.handle, &found));
  // Read before the handle is closed on return, as FindClose may change the last error.
  const DWORD error = GetLastError();
  return error == ERROR_NO_MORE_FILES ? N_OK : nbase::FailWin32(error, "FindNextFileW");
}

}  // namespace sensorhub
