#include "platform/WinError.h"
#include "platform/WinShellFolders.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/settings/Application.h"
#include "unmanaged/settings/PathText.h"

namespace zandrel {

void Application::SetAppDir(const std::wstring& root, SettingsMap& settings, HMODULE module) {
  constexpr DWORD kBufferCharacters = 1023;
  wchar_t fileName[kBufferCharacters];
  const DWORD length = GetModuleFileNameW(module, fileName, kBufferCharacters);
  // A name that fills the buffer was cut short, and its folder would be
  // another.
  if (length == 0 || length == kBufferCharacters) {
    ZANDREL_THROW_WINAPI(sites::kSetAppDir, GetLastError(), sites::kGetModuleFileName);
  }
  settings[SettingPath(root, texts::kSettingAppDir)] =
      SplitPath(std::wstring(fileName, length)).directory;
}

void Application::SetAppDataDir(const std::wstring& product, SettingsMap& settings,
                                const std::wstring& root, const std::wstring& company) {
  const std::wstring subFolder = company + L'\\' + product;
  wchar_t path[MAX_PATH];
  // The folder is made when missing: the settings files in it are all
  // optional, so a machine where nothing has been stored yet must still run
  // every entry point on the defaults rather than fail each of them.
  if (SHGetFolderPathAndSubDirW(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                                SHGFP_TYPE_CURRENT, subFolder.c_str(), path) != S_OK) {
    ZANDREL_THROW_WINAPI(sites::kSetAppDataDir, GetLastError(), sites::kSHGetFolderPathAndSubDir);
  }
  settings[SettingPath(root, texts::kSettingAppDataDir)] = path;
}

}  // namespace zandrel
