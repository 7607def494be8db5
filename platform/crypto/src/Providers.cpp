/*
 * Hands out and releases provider handles, which hashes and keys must present when they are made.
 * The requested flags, container, name and type are checked in turn, and the first mismatch
 * decides the error.
 */
#include <memory>
#include <string_view>

#include "CryptObjects.h"
#include "platform/WinError.h"

using namespace platform::crypto;

BOOL CryptAcquireContextW(HCRYPTPROV* provider, LPCWSTR container, LPCWSTR providerName,
                          DWORD providerType, DWORD flags) {
  if (provider == nullptr) return FailWin32(ERROR_INVALID_PARAMETER);
  if ((flags & ~(CRYPT_VERIFYCONTEXT | CRYPT_SILENT)) != 0) return Fail(NTE_BAD_FLAGS);
  // No key containers are kept, so only the ephemeral context exists.
  if ((flags & CRYPT_VERIFYCONTEXT) != CRYPT_VERIFYCONTEXT) return Fail(NTE_BAD_KEYSET);
  if (container != nullptr && *container != L'\0') return Fail(NTE_BAD_KEYSET_PARAM);
  // Null accepts the default; any other name must match exactly, case included, so an empty one is
  // refused here though an empty container passes.
  if (providerName != nullptr && std::wstring_view(providerName) != MS_ENHANCED_PROV_W) {
    return Fail(NTE_KEYSET_NOT_DEF);
  }
  if (providerType != PROV_RSA_FULL) return Fail(NTE_PROV_TYPE_NOT_DEF);
  return Guarded([&] {
    *provider = Providers().Add(std::make_shared<Provider>());
    return TRUE;
  });
}

BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags) {
  if (flags != 0) return Fail(NTE_BAD_FLAGS);
  return Guarded([&] { return Providers().Remove(provider) ? TRUE : Fail(NTE_BAD_UID); });
}
