// The steps by which the settings profiler gathers the logon tool's
// settings: registry values, the tool's folders and the settings files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/WinModule.h"
#include "unmanaged/crypto/MemCryptor.h"
#include "unmanaged/settings/SettingsMap.h"

namespace zandrel::Application {

// Reads the file (SerializeFromFile) into a map of its own and merges that
// into the settings, so that a failing read leaves the settings unchanged.
void ReadSettingsFile(SettingsMap& settings, const std::wstring& path, MemCryptor& decryptor,
                      std::string_view tag);
// SerializeToFile.
void WriteSettingsFile(const SettingsMap& settings, const std::wstring& path,
                       MemCryptor& encryptor, std::string_view tag);

// For each path in list order: the registry value at that full path as text,
// or the setting's present value when the key or value is missing. A value
// that cannot be read as text throws WrongFormatException.
void ReadRegistrySettings(SettingsMap& settings, const std::vector<std::wstring>& valuePaths);

// root\AppDir: the folder of the module's file. A failure reports
// "GetModuleFileName", also for a file name too long for the buffer.
void SetAppDir(const std::wstring& root, SettingsMap& settings, HMODULE module);

// root\AppDataDir: the common application-data folder's sub-folder
// company\product, which must exist; a failure reports
// "SHGetFolderPathAndSubDir".
void SetAppDataDir(const std::wstring& product, SettingsMap& settings, const std::wstring& root,
                   const std::wstring& company);

}  // namespace zandrel::Application
