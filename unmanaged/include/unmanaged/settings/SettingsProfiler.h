// The settings profiler: gathers the logon tool's settings into one tree
// keyed by full registry-style paths (built-in defaults, the machine's
// registry values, the names the entry point passes, the tool's folders,
// then the encrypted settings profiles), starts the logger from them, and
// switches between named profiles. It has no lock: Initialize and Load
// rebuild the settings in place and must not run while another thread reads
// them.
#pragma once

#include <string>

#include "platform/WinModule.h"
#include "unmanaged/crypto/WinCryptSymmetric.h"
#include "unmanaged/settings/SettingsMap.h"

namespace zandrel {

class SettingsProfiler {
 public:
  virtual ~SettingsProfiler() = default;

  virtual std::wstring GetRegistryRoot() const = 0;
  virtual const SettingsMap& GetSettings() const = 0;
  virtual std::wstring GetActiveProfileName() const = 0;
  // Rebuilds the settings from the defaults and the settings files.
  virtual void Load() = 0;
  // True when the profile is active already (nothing is done); otherwise
  // makes it the active profile of "Custom.set", reloads and returns false.
  virtual bool ActivateProfile(const std::wstring& name) = 0;
};

}  // namespace zandrel

// The logon tool's profiler, one per process. Its settings files lie in
// root\AppDataDir: "Default.set", "Custom.set" and the active profile's
// file, the profile's name with ".set" ("LifeDetectOff.set" unless a file
// names another profile). Later sources win key by key: the defaults with
// the registry values, "Default.set", "Custom.set", the profile's file.
class GlimraSettingsProfiler : public zandrel::SettingsProfiler {
 public:
  GlimraSettingsProfiler() = default;

  // Builds the defaults: LogLevel "error", LogClearOnStart "false" and
  // LivenessDetectionLevels "0", each replaced by the registry value of its
  // full path when there is one; the company, product and application names;
  // AppDir, the module's folder, which becomes the DLL search folder; and
  // AppDataDir, the common application-data folder's sub-folder
  // company\product, which must exist. Starts the logger, then loads.
  void Initialize(const std::wstring& company, const std::wstring& product,
                  const std::wstring& application, HMODULE module);

  std::wstring GetRegistryRoot() const override;
  const zandrel::SettingsMap& GetSettings() const override { return active_; }
  std::wstring GetActiveProfileName() const override { return activeProfileName_; }
  // A settings file that does not decrypt or parse throws
  // DataUnconsistentException and leaves the settings merged so far. A
  // profile name with a path separator or ".." names no file in the folder:
  // the default profile is read instead.
  void Load() override;
  // A profile without a file, or whose name names no file in the folder,
  // throws ObjectNotFoundException "Exception::FileNotFound"; nothing is
  // written then.
  bool ActivateProfile(const std::wstring& name) override;

 private:
  // The settings files' folder, with its trailing separator.
  std::wstring SettingsFolder() const;
  // Made on first use and kept.
  zandrel::WinCryptSymmetricDecryptor& GetDecryptor();
  zandrel::WinCryptSymmetricEncryptor& GetEncryptor();

  zandrel::SettingsMap defaults_;
  zandrel::SettingsMap active_;
  std::wstring activeProfileName_;
  zandrel::WinCryptSymmetricDecryptor decryptor_;
  zandrel::WinCryptSymmetricEncryptor encryptor_;
};
