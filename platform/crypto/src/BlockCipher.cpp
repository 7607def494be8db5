#include <openssl/evp.h>

#include <array>
#include <climits>
#include <memory>

#include "CryptObjects.h"
#include "platform/WinError.h"

using namespace platform::crypto;

namespace {

constexpr DWORD kBlockBytes = 8;
// The cipher counts in int, and a whole message gains up to one block.
constexpr DWORD kLargestMessage = INT_MAX - kBlockBytes;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const noexcept { EVP_CIPHER_CTX_free(context); }
};

enum class Direction { kDecrypt = 0, kEncrypt = 1 };

// Runs the whole message through 3DES in CBC mode with a zero
// initialisation vector, in place, and sets the length to the result's.
// Freeing the context wipes its key schedule.
HRESULT RunCipher(const Key& key, Direction direction, BYTE* data, DWORD& length) noexcept {
  const std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  if (context == nullptr) return NTE_NO_MEMORY;
  const std::array<unsigned char, kBlockBytes> zeroVector{};
  int updated = 0;
  int finished = 0;
  if (EVP_CipherInit_ex(context.get(), EVP_des_ede3_cbc(), nullptr, key.material.data(),
                        zeroVector.data(), static_cast<int>(direction)) != 1 ||
      EVP_CipherUpdate(context.get(), data, &updated, data, static_cast<int>(length)) != 1) {
    return NTE_FAIL;
  }
  // Decryption checks the padding here: another key or damaged data.
  if (EVP_CipherFinal_ex(context.get(), data + updated, &finished) != 1) {
    return direction == Direction::kDecrypt ? NTE_BAD_DATA : NTE_FAIL;
  }
  length = static_cast<DWORD>(updated + finished);
  return S_OK;
}

// The key of a whole-message call, or null with the reason as the last error.
std::shared_ptr<Key> KeyForMessage(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags,
                                   const DWORD* length) {
  if (length == nullptr) {
    FailWin32(ERROR_INVALID_PARAMETER);
  } else if (hash != 0) {
    Fail(NTE_BAD_HASH);
  } else if (flags != 0) {
    Fail(NTE_BAD_FLAGS);
  } else if (!final) {
    FailWin32(ERROR_CALL_NOT_IMPLEMENTED);
  } else if (std::shared_ptr<Key> object = Keys().Find(key)) {
    return object;
  } else {
    Fail(NTE_BAD_KEY);
  }
  return nullptr;
}

}  // namespace

BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data,
                  DWORD* length, DWORD bufferLength) {
  return Guarded([&] {
    const std::shared_ptr<Key> object = KeyForMessage(key, hash, final, flags, length);
    if (object == nullptr) return FALSE;
    if (*length > kLargestMessage) return Fail(NTE_BAD_LEN);
    // The padding always adds, a whole block to a whole number of blocks.
    const DWORD cipherLength = (*length / kBlockBytes + 1) * kBlockBytes;
    if (data == nullptr) {
      *length = cipherLength;
      return TRUE;
    }
    if (bufferLength < cipherLength) {
      *length = cipherLength;
      return FailWin32(ERROR_MORE_DATA);
    }
    const HRESULT result = RunCipher(*object, Direction::kEncrypt, data, *length);
    return result == S_OK ? TRUE : Fail(result);
  });
}

BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data,
                  DWORD* length) {
  return Guarded([&] {
    const std::shared_ptr<Key> object = KeyForMessage(key, hash, final, flags, length);
    if (object == nullptr) return FALSE;
    if (*length > kLargestMessage) return Fail(NTE_BAD_LEN);
    if (*length == 0 || *length % kBlockBytes != 0) return Fail(NTE_BAD_DATA);
    if (data == nullptr) return FailWin32(ERROR_INVALID_PARAMETER);
    const HRESULT result = RunCipher(*object, Direction::kDecrypt, data, *length);
    return result == S_OK ? TRUE : Fail(result);
  });
}
