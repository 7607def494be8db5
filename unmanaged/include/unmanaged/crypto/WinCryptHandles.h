// Owners of CryptoAPI handles: a provider, a hash and a key derived from a
// hash. Copies share the handle, which the last copy releases (a failing
// release is ignored). Hashes and keys keep their provider alive. Failures
// throw WinAPIException (WinAPIInternetException for codes 12000 to 12174)
// with the operation's reported name; every operation adds its own entry to
// the thread's throw-site trace on the way out.
#pragma once

#include <memory>

#include "platform/WinCrypt.h"

namespace zandrel {

class WinCryptProvider {
 public:
  // Holds no provider.
  WinCryptProvider() = default;

  // An ephemeral context of the enhanced provider, without stored keys and
  // without any user interface; a failure reports "CryptInitialize".
  static WinCryptProvider Create();
  // Wraps a handle that its owner releases: this provider never does.
  static WinCryptProvider Wrap(HCRYPTPROV handle);

  HCRYPTPROV Get() const noexcept;

 private:
  explicit WinCryptProvider(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}

  std::shared_ptr<void> handle_;
};

class WinCryptHash {
 public:
  // A hash of the algorithm over the data; failures report "CryptCreateHash"
  // and "CryptHashData".
  static WinCryptHash Create(ALG_ID algorithm, const WinCryptProvider& provider, const BYTE* data,
                             DWORD length);

  HCRYPTHASH Get() const noexcept;

 private:
  WinCryptHash(std::shared_ptr<void> handle, WinCryptProvider provider)
      : handle_(std::move(handle)), provider_(std::move(provider)) {}

  std::shared_ptr<void> handle_;
  WinCryptProvider provider_;
};

class WinCryptKey {
 public:
  // Holds no key (and no provider).
  WinCryptKey() = default;

  // A 3DES key derived from the hash with the flags; a failure reports
  // "CryptDeriveKey". The hash may go; the key keeps the provider.
  static WinCryptKey Create(DWORD flags, const WinCryptProvider& provider, const WinCryptHash& hash);

  HCRYPTKEY Get() const noexcept;
  bool IsEmpty() const noexcept { return handle_ == nullptr; }

 private:
  WinCryptKey(std::shared_ptr<void> handle, WinCryptProvider provider)
      : handle_(std::move(handle)), provider_(std::move(provider)) {}

  std::shared_ptr<void> handle_;
  WinCryptProvider provider_;
};

}  // namespace zandrel
