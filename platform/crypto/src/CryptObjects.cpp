/*
 * Holds the shared handle tables and the one counter that feeds them, wipes hash values and key
 * bytes when their objects go, and reports failures through the last error.
 */
#include "CryptObjects.h"

#include <openssl/crypto.h>

#include <atomic>

#include "platform/WinError.h"

namespace platform::crypto {

Hash::~Hash() { OPENSSL_cleanse(value.data(), value.size()); }

Key::~Key() { OPENSSL_cleanse(material.data(), material.size()); }

ULONG_PTR NextHandle() noexcept {
  // Counting starts at 1, because callers pass 0 for no key or no hash.
  static std::atomic<ULONG_PTR> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

HandleTable<Provider>& Providers() {
  static HandleTable<Provider> table;
  return table;
}

HandleTable<Hash>& Hashes() {
  static HandleTable<Hash> table;
  return table;
}

HandleTable<Key>& Keys() {
  static HandleTable<Key> table;
  return table;
}

BOOL Fail(HRESULT code) noexcept { return FailWin32(static_cast<DWORD>(code)); }

BOOL FailWin32(DWORD error) noexcept {
  SetLastError(error);
  return FALSE;
}

}  // namespace platform::crypto
