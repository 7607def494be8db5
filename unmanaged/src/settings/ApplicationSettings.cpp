/*
 * Moves settings between a map and its two stores, encrypted files and the registry. What is read
 * overwrites entries of the map that have the same key.
 */
#include "unmanaged/registry/WinRegistry.h"
#include "unmanaged/settings/Application.h"
#include "unmanaged/settings/SettingsFiles.h"

namespace zandrel {

void Application::ReadSettingsFile(SettingsMap& settings, const std::wstring& path,
                                   MemCryptor& decryptor, std::string_view tag) {
  // The file is read into a map of its own, so one that fails to decrypt or parse throws before
  // the merge and leaves the caller's settings as they were.
  SettingsMap read;
  SerializeFromFile(path, &decryptor, read, tag);
  MergeSettings(settings, read);
}

void Application::WriteSettingsFile(const SettingsMap& settings, const std::wstring& path,
                                    MemCryptor& encryptor, std::string_view tag) {
  SerializeToFile(settings, path, &encryptor, tag);
}

void Application::ReadRegistrySettings(SettingsMap& settings,
                                       const std::vector<std::wstring>& valuePaths) {
  for (const std::wstring& path : valuePaths) {
    // The value already in the map is handed on as the default for the registry read.
    const std::wstring present = Settings::Get(settings, path, std::wstring());
    settings.insert_or_assign(path, WinRegistry::GetValue<std::wstring>(path, present));
  }
}

}  // namespace zandrel
