// Settings from a map that a test or the gallery fills, under a registry
// root of their own.
#pragma once

#include <string>

#include "unmanaged/settings/SettingsProfiler.h"

namespace fakepages {

class MapSettingsProfiler : public zandrel::SettingsProfiler {
 public:
  std::wstring GetRegistryRoot() const override { return L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Test"; }
  const zandrel::SettingsMap& GetSettings() const override { return settings; }
  std::wstring GetActiveProfileName() const override { return L"Test"; }
  void Load() override {}
  bool ActivateProfile(const std::wstring&) override { return true; }

  zandrel::SettingsMap settings;
};

}  // namespace fakepages
