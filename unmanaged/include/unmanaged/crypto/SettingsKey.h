// The key of the settings files: a 25-byte secret hashed with SHA-1 and made
// into a 3DES key. The secret is the sum, byte by byte, of 25 bytes that the
// set-up writes and a 25-byte table that the caller builds in its own code,
// so that no copy of it lies whole in the module; it lives on the stack of
// the set-up and is wiped there.
#pragma once

#include <array>
#include <cstddef>

#include "platform/WinTypes.h"
#include "unmanaged/crypto/WinCryptHandles.h"
#include "unmanaged/crypto/WinCryptSymmetric.h"

namespace zandrel {

// 25 bytes of key material, wiped when they go.
class SettingsKeyMaterial {
 public:
  static constexpr std::size_t kSize = 25;

  SettingsKeyMaterial() = default;
  ~SettingsKeyMaterial();
  SettingsKeyMaterial(const SettingsKeyMaterial&) = delete;
  SettingsKeyMaterial& operator=(const SettingsKeyMaterial&) = delete;

  BYTE& operator[](std::size_t index) noexcept { return bytes_[index]; }
  BYTE operator[](std::size_t index) const noexcept { return bytes_[index]; }
  const BYTE* data() const noexcept { return bytes_.data(); }

 private:
  std::array<BYTE, kSize> bytes_{};
};

WinCryptKey CreateSettingsKey(const SettingsKeyMaterial& table);
WinCryptSymmetricEncryptor CreateSettingsEncryptor(const SettingsKeyMaterial& table);
WinCryptSymmetricDecryptor CreateSettingsDecryptor(const SettingsKeyMaterial& table);

}  // namespace zandrel
