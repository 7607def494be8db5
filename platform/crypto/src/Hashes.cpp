/*
 * Creates, feeds and destroys SHA-1 hash objects behind handles. A hash takes data over as many
 * calls as needed until Finish closes it, which key derivation does; later data is refused. A call
 * holds its own reference to the hash, so destroying the handle meanwhile does not free the object
 * under it.
 */
#include <memory>

#include "CryptObjects.h"
#include "platform/WinError.h"

using namespace platform::crypto;

bool Hash::Finish() noexcept {
  // A second key derived from the same hash reuses the stored value, since a digest context can be
  // finalised only once.
  if (finished) return true;
  if (EVP_DigestFinal_ex(context.get(), value.data(), &valueLength) != 1) return false;
  finished = true;
  return true;
}

BOOL CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags,
                     HCRYPTHASH* hash) {
  if (hash == nullptr) return FailWin32(ERROR_INVALID_PARAMETER);
  if (key != 0) return Fail(NTE_BAD_KEY);
  if (flags != 0) return Fail(NTE_BAD_FLAGS);
  if (algorithm != CALG_SHA1) return Fail(NTE_BAD_ALGID);
  return Guarded([&] {
    // The provider only has to exist now: the hash keeps no link to it and outlives its release.
    if (Providers().Find(provider) == nullptr) return Fail(NTE_BAD_UID);
    auto object = std::make_shared<Hash>();
    object->context.reset(EVP_MD_CTX_new());
    if (object->context == nullptr) return Fail(NTE_NO_MEMORY);
    if (EVP_DigestInit_ex(object->context.get(), EVP_sha1(), nullptr) != 1) return Fail(NTE_FAIL);
    *hash = Hashes().Add(std::move(object));
    return TRUE;
  });
}

BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags) {
  if (flags != 0) return Fail(NTE_BAD_FLAGS);
  if (data == nullptr && length != 0) return FailWin32(ERROR_INVALID_PARAMETER);
  return Guarded([&] {
    const std::shared_ptr<Hash> object = Hashes().Find(hash);
    if (object == nullptr) return Fail(NTE_BAD_HASH);
    if (object->finished) return Fail(NTE_BAD_HASH_STATE);
    if (EVP_DigestUpdate(object->context.get(), data, length) != 1) return Fail(NTE_FAIL);
    return TRUE;
  });
}

BOOL CryptDestroyHash(HCRYPTHASH hash) {
  return Guarded([&] { return Hashes().Remove(hash) ? TRUE : Fail(NTE_BAD_HASH); });
}
