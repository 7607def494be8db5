/*
 * Builds the active settings in layers and switches between named profiles. Initialize collects
 * the defaults and the registry values, finds the application's folders and then calls Load, which
 * lays the settings files over those defaults. Switching a profile stores its name in the custom
 * file and loads everything again, so the files on disk decide what is active. The cryptors for
 * those files are made when first needed and kept.
 */
#include "unmanaged/settings/SettingsProfiler.h"

#include <vector>

#include "platform/WinError.h"
#include "unmanaged/crypto/SettingsKey.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"
#include "unmanaged/logger/Logger.h"
#include "unmanaged/settings/Application.h"
#include "unmanaged/system/File.h"
#include "unmanaged/text/TextConversions.h"

using namespace zandrel;

namespace {

std::wstring RootSetting(const wchar_t* name) { return SettingPath(texts::kRegistryRoot, name); }

// The profiler's half of the settings-file key, computed byte by byte so
// that it appears nowhere as data. Reading and writing use the same.
void FillKeyTable(SettingsKeyMaterial& table) {
  // Files already stored were encrypted with these bytes, so a change to the formula makes them
  // unreadable.
  for (std::size_t i = 0; i < SettingsKeyMaterial::kSize; ++i) {
    table[i] = static_cast<BYTE>((i * 0x3D) ^ 0x5A);
  }
}

// A profile's name becomes a file name in the settings folder, so a name
// that could lead out of the folder names no profile.
bool IsProfileFileName(const std::wstring& name) {
  // Two dots are refused anywhere in the name, so "a..b" is turned down as well as "..".
  return name.find_first_of(L"\\/") == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

// The folder must already end in a separator, as the one from SettingsFolder does, because none is
// added here.
std::wstring ProfileFile(const std::wstring& folder, const std::wstring& name) {
  return folder + name + L'.' + texts::kSettingsFileExtension;
}

// Makes the cryptor with the profiler's key on its first use.
template <typename Cryptor>
Cryptor& MadeOnFirstUse(Cryptor& cryptor, Cryptor (*create)(const SettingsKeyMaterial&)) {
  if (cryptor.IsEmpty()) {
    SettingsKeyMaterial table;
    FillKeyTable(table);
    cryptor = create(table);
  }
  return cryptor;
}

}  // namespace

void GlimraSettingsProfiler::Initialize(const std::wstring& company, const std::wstring& product,
                                        const std::wstring& application, HMODULE module) try {
  const std::wstring root = texts::kRegistryRoot;
  defaults_.clear();
  std::vector<std::wstring> registryValues;
  Logger::AddSettingsKeys(root, registryValues);
  registryValues.push_back(RootSetting(texts::kSettingLivenessDetectionLevels));
  // These values are set before the registry is read, so that a registry value can replace them.
  // The company, product and application names are set after it, so the registry cannot change
  // them.
  defaults_[RootSetting(texts::kSettingLogClearOnStart)] = texts::kFalse;
  defaults_[RootSetting(texts::kSettingLogLevel)] = texts::kDefaultLogLevel;
  defaults_[RootSetting(texts::kSettingLivenessDetectionLevels)] = IntToWString(0);
  Application::ReadRegistrySettings(defaults_, registryValues);
  defaults_[RootSetting(texts::kSettingCompanyName)] = company;
  defaults_[RootSetting(texts::kSettingProductName)] = product;
  defaults_[RootSetting(texts::kSettingAppName)] = application;

  Logger::Initialize(root, defaults_);
  // The order matters from here on: the two calls put the folders into the defaults, the DLL
  // directory is taken from the first, and Load finds the settings files through the second.
  Application::SetAppDir(root, defaults_, module);
  Application::SetAppDataDir(product, defaults_, root, company);
  const std::wstring appDir = Settings::Get(defaults_, RootSetting(texts::kSettingAppDir), L"");
  // Libraries loaded later by bare name are looked for in the application's folder too, and no
  // longer in the current directory.
  if (!SetDllDirectoryW(appDir.c_str())) {
    ZANDREL_THROW_WINAPI(sites::kProfilerInitialize, GetLastError(), sites::kSetDllDirectory);
  }
  Load();
}
ZANDREL_CATCH_ALL_TRACE

std::wstring GlimraSettingsProfiler::GetRegistryRoot() const { return texts::kRegistryRoot; }

// Later layers win: defaults, then the default file, the custom file and the profile's file. A key
// that is 0 in the defaults, 2 in the custom file and 3 in the profile ends as 3. A file that is
// missing, along with its safety copy, adds nothing.
void GlimraSettingsProfiler::Load() try {
  active_.clear();
  MergeSettings(active_, defaults_);
  const std::wstring folder = SettingsFolder();
  Application::ReadSettingsFile(active_, folder + texts::kDefaultSettingsFile, GetDecryptor(),
                                texts::kSettingsTag);
  Application::ReadSettingsFile(active_, folder + texts::kCustomSettingsFile, GetDecryptor(),
                                texts::kSettingsTag);
  // The profile's name can be looked up only now, because ActivateProfile stores it in the custom
  // file. The name is settled before the profile's own file is read, so that file cannot redirect
  // this load.
  std::wstring profile =
      Settings::Get(active_, RootSetting(texts::kSettingActiveProfile), texts::kDefaultProfile);
  // An unfit name in the settings falls back to the default profile, whereas ActivateProfile
  // throws for one.
  if (!IsProfileFileName(profile)) profile = texts::kDefaultProfile;
  Application::ReadSettingsFile(active_, ProfileFile(folder, profile), GetDecryptor(),
                                texts::kSettingsTag);
  activeProfileName_ = profile;
}
ZANDREL_CATCH_ALL_TRACE

bool GlimraSettingsProfiler::ActivateProfile(const std::wstring& name) try {
  // True means that the profile was active already and nothing was read or written; false means
  // that the settings were loaded anew.
  if (name == activeProfileName_) return true;
  const std::wstring folder = SettingsFolder();
  const std::wstring file = ProfileFile(folder, name);
  if (!IsProfileFileName(name) || !File::Exists(file, File::kTestPath)) {
    ZANDREL_THROW(sites::kProfilerActivateProfile,
                  ObjectNotFoundException(texts::kFileNotFound, file));
  }
  // Only the profile's name changes in "Custom.set".
  const std::wstring customFile = folder + texts::kCustomSettingsFile;
  // It starts empty and not from the active settings, or the defaults and the old profile's values
  // would be written into the custom file and outlast the switch.
  SettingsMap custom;
  Application::ReadSettingsFile(custom, customFile, GetDecryptor(), texts::kSettingsTag);
  custom[RootSetting(texts::kSettingActiveProfile)] = name;
  Application::WriteSettingsFile(custom, customFile, GetEncryptor(), texts::kSettingsTag);
  // Load takes the profile's name from the custom file, so the file must be written first.
  Load();
  return false;
}
ZANDREL_CATCH_ALL_TRACE

std::wstring GlimraSettingsProfiler::SettingsFolder() const {
  // The folder comes from the defaults and not from the active settings, so no settings file can
  // move it, and it is known while Load is still rebuilding the active ones.
  return Settings::Get(defaults_, RootSetting(texts::kSettingAppDataDir), texts::kCurrentFolder) +
         L'\\';
}

WinCryptSymmetricDecryptor& GlimraSettingsProfiler::GetDecryptor() try {
  return MadeOnFirstUse(decryptor_, CreateSettingsDecryptor);
}
ZANDREL_CATCH_ALL_TRACE

WinCryptSymmetricEncryptor& GlimraSettingsProfiler::GetEncryptor() try {
  return MadeOnFirstUse(encryptor_, CreateSettingsEncryptor);
}
ZANDREL_CATCH_ALL_TRACE
