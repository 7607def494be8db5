// The one-shot symmetric cryptors: a whole buffer encrypted or decrypted with
// a key in one final call. Copies share the key and the result they hold at
// the time of the copy. A cryptor belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <memory>

#include "unmanaged/crypto/MemCryptor.h"
#include "unmanaged/crypto/WinCryptHandles.h"

namespace zandrel {

class WinCryptSymmetricCryptor : public MemCryptor, public WinCryptKey {
 public:
  const BYTE* Data() const noexcept override { return result_.get(); }
  DWORD Size() const noexcept override { return size_; }
  void Clear() noexcept override;

 protected:
  // A local memory block that is wiped before it is freed: a decryptor's
  // result is plain text.
  using ResultBuffer = std::shared_ptr<BYTE>;

  WinCryptSymmetricCryptor() = default;
  explicit WinCryptSymmetricCryptor(const WinCryptKey& key) : WinCryptKey(key) {}

  // A block of that many bytes with the data at its start; a failed
  // allocation reports "LocalAlloc" under the function's name.
  static ResultBuffer CopyToResultBuffer(const void* data, std::size_t length, DWORD bytes,
                                         const char* function);
  // Throws for the last error of a failed CryptEncrypt or CryptDecrypt: bad
  // data (a failed padding check) is DataUnconsistentException
  // "Exception::CryptDataUnconsistent", anything else reports
  // "Cryptography".
  [[noreturn]] static void ThrowCryptFailure(DWORD error, const char* function);
  void SetResult(ResultBuffer buffer, DWORD size) noexcept;

 private:
  ResultBuffer result_;
  DWORD size_ = 0;
};

class WinCryptSymmetricEncryptor : public WinCryptSymmetricCryptor {
 public:
  WinCryptSymmetricEncryptor() = default;
  explicit WinCryptSymmetricEncryptor(const WinCryptKey& key) : WinCryptSymmetricCryptor(key) {}
  explicit WinCryptSymmetricEncryptor(const WinCryptSymmetricCryptor& other)
      : WinCryptSymmetricCryptor(other) {}

  // The result is the cipher text: the data padded to the next whole
  // number of 8-byte blocks, always at least one byte of padding.
  void Process(const void* data, std::size_t length) override;
};

class WinCryptSymmetricDecryptor : public WinCryptSymmetricCryptor {
 public:
  WinCryptSymmetricDecryptor() = default;
  explicit WinCryptSymmetricDecryptor(const WinCryptKey& key) : WinCryptSymmetricCryptor(key) {}
  explicit WinCryptSymmetricDecryptor(const WinCryptSymmetricCryptor& other)
      : WinCryptSymmetricCryptor(other) {}

  // The result is the plain text. Data that is not a whole number of
  // 8-byte blocks, that another key made or that was damaged throws
  // DataUnconsistentException "Exception::CryptDataUnconsistent".
  void Process(const void* data, std::size_t length) override;
};

}  // namespace zandrel
