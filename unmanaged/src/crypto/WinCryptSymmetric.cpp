/*
 * Encrypts and decrypts whole messages in memory with a CryptoAPI key. Process copies the caller's
 * data into a fresh LocalAlloc block, lets CryptoAPI transform it in place and hands block and
 * final size to SetResult as its last step. A failed call therefore leaves the earlier result as
 * it was. Damaged cipher text is reported as DataUnconsistentException, a failing API call
 * otherwise as a Windows error.
 */
#include "unmanaged/crypto/WinCryptSymmetric.h"

#include <string.h>  // explicit_bzero

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "unmanaged/exceptions/FrameworkTexts.h"
#include "unmanaged/exceptions/ThrowSite.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

namespace {

constexpr std::size_t kBlockBytes = 8;

bool FitsDword(std::size_t length) { return length <= std::numeric_limits<DWORD>::max(); }

}  // namespace

void WinCryptSymmetricCryptor::Clear() noexcept {
  result_.reset();
  size_ = 0;
}

// The block is sized for the result and the copy for the input, so bytes must be at least length.
WinCryptSymmetricCryptor::ResultBuffer WinCryptSymmetricCryptor::CopyToResultBuffer(
    const void* data, std::size_t length, DWORD bytes, const char* function) {
  auto* block = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, bytes));
  if (block == nullptr) ZANDREL_THROW_WINAPI(function, GetLastError(), sites::kLocalAlloc);
  // The deleter wipes the whole allocation, since it may hold plain text, also when a later step
  // throws.
  ResultBuffer buffer(block, [bytes](BYTE* held) {
    explicit_bzero(held, bytes);
    LocalFree(held);
  });
  std::copy_n(static_cast<const BYTE*>(data), length, block);
  return buffer;
}

void WinCryptSymmetricCryptor::ThrowCryptFailure(DWORD error, const char* function) {
  const auto code = static_cast<HRESULT>(error);
  // Wrong padding, as after decryption with another key, comes back as NTE_BAD_DATA and so counts
  // as damaged data.
  if (code == NTE_BAD_DATA || code == NTE_BAD_SIGNATURE) {
    ZANDREL_THROW(function, DataUnconsistentException(texts::kCryptDataUnconsistent));
  }
  ZANDREL_THROW_WINAPI(function, error, sites::kCryptography);
}

void WinCryptSymmetricCryptor::SetResult(ResultBuffer buffer, DWORD size) noexcept {
  result_ = std::move(buffer);
  size_ = size;
}

void WinCryptSymmetricEncryptor::Process(const void* data, std::size_t length) try {
  // CryptEncrypt counts in 32 bits; a longer message is one it cannot take.
  if (!FitsDword(length)) {
    ThrowCryptFailure(static_cast<DWORD>(NTE_BAD_LEN), sites::kEncryptorProcess);
  }
  DWORD needed = static_cast<DWORD>(length);
  // Without a buffer CryptEncrypt only reports the room that the padded result needs: with 8-byte
  // blocks, 10 bytes need 16, and 16 need 24.
  if (!CryptEncrypt(Get(), 0, TRUE, 0, nullptr, &needed, 0)) {
    ThrowCryptFailure(GetLastError(), sites::kEncryptorProcess);
  }
  ResultBuffer buffer = CopyToResultBuffer(data, length, needed, sites::kEncryptorProcess);
  DWORD size = static_cast<DWORD>(length);
  if (!CryptEncrypt(Get(), 0, TRUE, 0, buffer.get(), &size, needed)) {
    ThrowCryptFailure(GetLastError(), sites::kEncryptorProcess);
  }
  SetResult(std::move(buffer), size);
}
ZANDREL_CATCH_ALL_TRACE

void WinCryptSymmetricDecryptor::Process(const void* data, std::size_t length) try {
  // Every cipher text is a whole number of blocks: anything else is damaged
  // and is refused before it is decrypted.
  if (length % kBlockBytes != 0 || !FitsDword(length)) {
    ZANDREL_THROW(sites::kDecryptorProcess,
                  DataUnconsistentException(texts::kCryptDataUnconsistent));
  }
  const auto bytes = static_cast<DWORD>(length);
  ResultBuffer buffer = CopyToResultBuffer(data, length, bytes, sites::kDecryptorProcess);
  // Goes in as the cipher length and comes out as the plain length, without the padding: 16 may
  // become 10.
  DWORD size = bytes;
  if (!CryptDecrypt(Get(), 0, TRUE, 0, buffer.get(), &size)) {
    ThrowCryptFailure(GetLastError(), sites::kDecryptorProcess);
  }
  SetResult(std::move(buffer), size);
}
ZANDREL_CATCH_ALL_TRACE

}  // namespace zandrel
