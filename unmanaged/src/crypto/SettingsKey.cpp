#include "unmanaged/crypto/SettingsKey.h"

#include <string.h>  // explicit_bzero

#include "unmanaged/exceptions/ThrowSite.h"

namespace zandrel {

namespace {

// The set-up's own half of the secret, computed byte by byte so that it
// appears nowhere as data.
BYTE OwnSecretByte(std::size_t index) {
  return static_cast<BYTE>(0xC3 ^ (index * 0x25 + 0x11));
}

}  // namespace

SettingsKeyMaterial::~SettingsKeyMaterial() { explicit_bzero(bytes_.data(), bytes_.size()); }

WinCryptKey CreateSettingsKey(const SettingsKeyMaterial& table) try {
  SettingsKeyMaterial secret;
  for (std::size_t i = 0; i < SettingsKeyMaterial::kSize; ++i) {
    secret[i] = static_cast<BYTE>(OwnSecretByte(i) + table[i]);
  }
  const WinCryptProvider provider = WinCryptProvider::Create();
  const WinCryptHash hash =
      WinCryptHash::Create(CALG_SHA1, provider, secret.data(), SettingsKeyMaterial::kSize);
  // The key's length is the algorithm's default.
  return WinCryptKey::Create(CRYPT_CREATE_SALT, provider, hash);
}
ZANDREL_CATCH_ALL_TRACE

WinCryptSymmetricEncryptor CreateSettingsEncryptor(const SettingsKeyMaterial& table) try {
  return WinCryptSymmetricEncryptor(CreateSettingsKey(table));
}
ZANDREL_CATCH_ALL_TRACE

WinCryptSymmetricDecryptor CreateSettingsDecryptor(const SettingsKeyMaterial& table) try {
  return WinCryptSymmetricDecryptor(CreateSettingsKey(table));
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
