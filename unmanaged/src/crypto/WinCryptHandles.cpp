/*
 * Makes CryptoAPI providers, hashes and 3DES keys and ties each handle it creates to a shared
 * owner that releases it. A key comes at the end of a chain: create a provider, hash the secret
 * with it, then derive the key from that hash under the same provider. A Create whose API call
 * fails throws with the last Windows error.
 */
#include "unmanaged/crypto/WinCryptHandles.h"

#include "crypto/SharedCryptHandle.h"
#include "platform/WinError.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

using crypt_detail::HandleOf;
using crypt_detail::OwnHandle;

WinCryptProvider WinCryptProvider::Create() try {
  HCRYPTPROV handle = 0;
  // CRYPT_VERIFYCONTEXT asks for no persisted key container, and CRYPT_SILENT forbids any user
  // interface.
  if (!CryptAcquireContextW(&handle, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                            CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) {
    ZANDREL_THROW_WINAPI(sites::kWinCryptProviderCreate, GetLastError(), sites::kCryptInitialize);
  }
  return WinCryptProvider(
      OwnHandle(handle, [](HCRYPTPROV provider) { CryptReleaseContext(provider, 0); }));
}
ZANDREL_CATCH_ALL_TRACE

WinCryptProvider WinCryptProvider::Wrap(HCRYPTPROV handle) {
  // The empty releaser leaves the handle with the caller, who must keep it open while this
  // provider is in use.
  return WinCryptProvider(OwnHandle(handle, [](HCRYPTPROV) {}));
}

HCRYPTPROV WinCryptProvider::Get() const noexcept { return HandleOf(handle_); }

WinCryptHash WinCryptHash::Create(ALG_ID algorithm, const WinCryptProvider& provider,
                                  const BYTE* data, DWORD length) try {
  HCRYPTHASH handle = 0;
  if (!CryptCreateHash(provider.Get(), algorithm, 0, 0, &handle)) {
    ZANDREL_THROW_WINAPI(sites::kWinCryptHashCreate, GetLastError(), sites::kCryptCreateHash);
  }
  // Owned before any data goes in, so that a failing CryptHashData still destroys the hash.
  WinCryptHash hash(OwnHandle(handle, CryptDestroyHash), provider);
  if (!CryptHashData(handle, data, length, 0)) {
    ZANDREL_THROW_WINAPI(sites::kWinCryptHashCreate, GetLastError(), sites::kCryptHashData);
  }
  return hash;
}
ZANDREL_CATCH_ALL_TRACE

HCRYPTHASH WinCryptHash::Get() const noexcept { return HandleOf(handle_); }

WinCryptKey WinCryptKey::Create(DWORD flags, const WinCryptProvider& provider,
                                const WinCryptHash& hash) try {
  HCRYPTKEY handle = 0;
  // Deriving a key finishes the hash: CryptoAPI takes no more data into it afterwards.
  if (!CryptDeriveKey(provider.Get(), CALG_3DES, hash.Get(), flags, &handle)) {
    ZANDREL_THROW_WINAPI(sites::kWinCryptKeyCreate, GetLastError(), sites::kCryptDeriveKey);
  }
  return WinCryptKey(OwnHandle(handle, CryptDestroyKey), provider);
}
ZANDREL_CATCH_ALL_TRACE

HCRYPTKEY WinCryptKey::Get() const noexcept { return HandleOf(handle_); }

}  // namespace zandrel
