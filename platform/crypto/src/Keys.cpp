/*
 * Turns a hash into a 3DES key and hands it out as a handle. Deriving closes the source hash,
 * stretches its 20-byte value to 24 key bytes and stores the result in the key table, where
 * encryption and decryption look it up. The key is independent of the hash and provider
 * afterwards.
 */
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <memory>

#include "CryptObjects.h"
#include "platform/WinError.h"

using namespace platform::crypto;

namespace {

constexpr DWORD kDefaultKeyLength = 0;
constexpr DWORD kTripleDesKeyBits = 192;
constexpr std::size_t kPadBytes = 64;

// A key longer than the hash value is made of two more hashes: of the value
// XORed into 64 bytes of 0x36, and into 64 bytes of 0x5C, in that order.
bool DeriveTripleDesKey(const Hash& hash, Key& key) noexcept {
  std::array<std::uint8_t, kPadBytes> inner;
  std::array<std::uint8_t, kPadBytes> outer;
  inner.fill(0x36);
  outer.fill(0x5C);
  // A SHA-1 value changes bytes 0 to 19; bytes 20 to 63 keep the plain pad.
  for (unsigned int i = 0; i < hash.valueLength; ++i) {
    inner[i] ^= hash.value[i];
    outer[i] ^= hash.value[i];
  }
  std::array<std::uint8_t, 2 * SHA_DIGEST_LENGTH> derived;
  const bool done =
      EVP_Digest(inner.data(), inner.size(), derived.data(), nullptr, EVP_sha1(), nullptr) == 1 &&
      EVP_Digest(outer.data(), outer.size(), derived.data() + SHA_DIGEST_LENGTH, nullptr,
                 EVP_sha1(), nullptr) == 1;
  // Of the 40 derived bytes the key takes the first 24: all 20 of the inner digest and 4 of the
  // outer.
  if (done) std::copy_n(derived.begin(), key.material.size(), key.material.begin());
  OPENSSL_cleanse(inner.data(), inner.size());
  OPENSSL_cleanse(outer.data(), outer.size());
  OPENSSL_cleanse(derived.data(), derived.size());
  return done;
}

}  // namespace

BOOL CryptDeriveKey(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTHASH hash, DWORD flags,
                    HCRYPTKEY* key) {
  if (key == nullptr) return FailWin32(ERROR_INVALID_PARAMETER);
  if (algorithm != CALG_3DES) return Fail(NTE_BAD_ALGID);
  // The upper 16 bits carry the key length in bits: 0x00C00000 gives 192, and 0 asks for the
  // default, which is the same key.
  const DWORD keyBits = flags >> 16;
  if ((flags & 0xFFFF & ~CRYPT_CREATE_SALT) != 0 ||
      (keyBits != kDefaultKeyLength && keyBits != kTripleDesKeyBits)) {
    return Fail(NTE_BAD_FLAGS);
  }
  return Guarded([&] {
    if (Providers().Find(provider) == nullptr) return Fail(NTE_BAD_UID);
    const std::shared_ptr<Hash> source = Hashes().Find(hash);
    if (source == nullptr) return Fail(NTE_BAD_HASH);
    auto object = std::make_shared<Key>();
    // Finish must come first, as it fills the value and length that the derivation reads.
    if (!source->Finish() || !DeriveTripleDesKey(*source, *object)) return Fail(NTE_FAIL);
    *key = Keys().Add(std::move(object));
    return TRUE;
  });
}

BOOL CryptDestroyKey(HCRYPTKEY key) {
  return Guarded([&] { return Keys().Remove(key) ? TRUE : Fail(NTE_BAD_KEY); });
}
