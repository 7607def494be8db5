/*
 * Works out where a kind's modules lie. LibraryFile gets the library's path, LibraryFolder splits
 * it into drive and directory, and ModulesFolder appends the kind's folder name. The result is not
 * kept, so each search and load derives the path anew.
 */
#include "modules/ModuleFolder.h"

#include <optional>

#include "nbase/NCheck.h"
#include "info/Texts.h"
#include "platform/WinError.h"
#include "platform/WinModule.h"

namespace sensorhub {
namespace {

#if defined(GLIMRA_TEST_SEAMS)
// Read and written by the manager's one thread at a time, as the current
// directory is.
std::optional<std::wstring>& FolderOverride() {
  static std::optional<std::wstring> folder;
  return folder;
}
#endif

// The library's own file, as GetModuleFileNameW reports it.
NResult LibraryFile(std::wstring* path) {
#if defined(GLIMRA_TEST_SEAMS)
  if (FolderOverride()) {
    *path = *FolderOverride() + L"/libSensorHub.so";
    return N_OK;
  }
#endif
  wchar_t buffer[kPathLimit];
  // An address inside this code finds the library itself; a null module would name the program's
  // executable instead.
  const HMODULE self = platform::ModuleFromAddress(reinterpret_cast<const void*>(&LibraryFile));
  const DWORD length = GetModuleFileNameW(self, buffer, kPathLimit);
  // A path that fills the buffer was cut.
  if (length == 0 || length >= kPathLimit) {
    const DWORD error = GetLastError();
    // A cut path may come without an error code, so one is supplied.
    return nbase::FailWin32(error != ERROR_SUCCESS ? error : ERROR_INSUFFICIENT_BUFFER,
                            "GetModuleFileNameW");
  }
  path->assign(buffer, length);
  return N_OK;
}

}  // namespace

NResult LibraryFolder(std::wstring* drive, std::wstring* directory) {
  std::wstring path;
  N_CHECK(LibraryFile(&path));
  const std::size_t driveLength = path.size() >= 2 && path[1] == L':' ? 2 : 0;
  const std::size_t lastSeparator = path.find_last_of(L"\\/");
  // The first two tests come before the subtraction, which is unsigned and could wrap. For
  // "C:\app\x.dll" the drive is "C:" and the directory "\app\"; for "/opt/x.so" the drive is empty
  // and the directory "/opt/".
  if (lastSeparator == std::wstring::npos || lastSeparator < driveLength ||
      lastSeparator + 1 - driveLength > kDirectoryLimit) {
    return nbase::Fail(N_E_FAILED, text::kSplitModulesPath);
  }
  *drive = path.substr(0, driveLength);
  *directory = path.substr(driveLength, lastSeparator + 1 - driveLength);
  return N_OK;
}

NResult ModulesFolder(const wchar_t* folderName, std::wstring* folder) {
  std::wstring drive;
  std::wstring directory;
  N_CHECK(LibraryFolder(&drive, &directory));
  directory += folderName;
  directory += L'/';
  // Checked again because the name adds to the length: 250 characters plus "ICmm/" make 255 and
  // pass, 252 make 257 and fail.
  if (directory.size() > kDirectoryLimit) {
    return nbase::Fail(N_E_FAILED, text::kAppendModulesPath);
  }
  *folder = drive + directory;
  return N_OK;
}

}  // namespace sensorhub

#if defined(GLIMRA_TEST_SEAMS)
void NTestSetSensorHubFolder(const wchar_t* folder) {
  if (folder == nullptr) {
    sensorhub::FolderOverride().reset();
  } else {
    sensorhub::FolderOverride() = folder;
  }
}
#endif
