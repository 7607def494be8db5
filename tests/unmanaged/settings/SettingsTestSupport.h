// For the tests of settings files: raw access to the files below drive C of
// a test's platform root, and the key that the settings profiler writes and
// reads its files with. The key is pinned here on purpose: files written by
// one build must be read by the next.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "unmanaged/crypto/SettingsKey.h"

namespace testsupport {

// The tag every settings file of the tests is written and read with.
inline constexpr char kSettingsFileTag[] = "GlimraSettings_3";

using Bytes = std::vector<std::uint8_t>;

// Files named in Windows form on drive C, which is <root>/c.
class DriveC {
 public:
  explicit DriveC(const std::string& root) : folder_(root + "/c") {}

  std::string Host(const std::string& belowDriveC) const { return folder_ + "/" + belowDriveC; }

  void Write(const std::string& belowDriveC, const Bytes& bytes) const {
    const std::filesystem::path path = Host(belowDriveC);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::optional<Bytes> Read(const std::string& belowDriveC) const {
    std::ifstream in(Host(belowDriveC), std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  bool Exists(const std::string& belowDriveC) const {
    return std::filesystem::exists(Host(belowDriveC));
  }

 private:
  std::string folder_;
};

// The profiler's table.
inline void FillProfilerKeyTable(zandrel::SettingsKeyMaterial& table) {
  for (std::size_t i = 0; i < zandrel::SettingsKeyMaterial::kSize; ++i) {
    table[i] = static_cast<std::uint8_t>((i * 0x3D) ^ 0x5A);
  }
}

// The 25 bytes hashed into the key: the set-up's own bytes plus the table.
inline std::array<std::uint8_t, zandrel::SettingsKeyMaterial::kSize> ProfilerKeySecret() {
  zandrel::SettingsKeyMaterial table;
  FillProfilerKeyTable(table);
  std::array<std::uint8_t, zandrel::SettingsKeyMaterial::kSize> secret{};
  for (std::size_t i = 0; i < secret.size(); ++i) {
    secret[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(0xC3 ^ (i * 0x25 + 0x11)) + table[i]);
  }
  return secret;
}

inline zandrel::WinCryptSymmetricEncryptor ProfilerEncryptor() {
  zandrel::SettingsKeyMaterial table;
  FillProfilerKeyTable(table);
  return zandrel::CreateSettingsEncryptor(table);
}

inline zandrel::WinCryptSymmetricDecryptor ProfilerDecryptor() {
  zandrel::SettingsKeyMaterial table;
  FillProfilerKeyTable(table);
  return zandrel::CreateSettingsDecryptor(table);
}

}  // namespace testsupport
