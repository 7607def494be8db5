// Keys for the CryptoAPI tests: a provider, a hash of a text and the 3DES
// key derived from it, released at the end of the test; and the last error
// that a refused call leaves.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/WinCrypt.h"

namespace testsupport {

// The last error a CryptoAPI function leaves for an HRESULT code.
inline DWORD ErrorCode(HRESULT code) { return static_cast<DWORD>(code); }

class CryptKeyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CryptAcquireContextW(&provider_, nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL,
                                     CRYPT_VERIFYCONTEXT | CRYPT_SILENT));
  }
  void TearDown() override {
    for (const HCRYPTKEY key : keys_) EXPECT_TRUE(CryptDestroyKey(key));
    EXPECT_TRUE(CryptReleaseContext(provider_, 0));
  }

  HCRYPTHASH HashOf(std::string_view text) {
    HCRYPTHASH hash = 0;
    EXPECT_TRUE(CryptCreateHash(provider_, CALG_SHA1, 0, 0, &hash));
    EXPECT_TRUE(CryptHashData(hash, reinterpret_cast<const BYTE*>(text.data()),
                              static_cast<DWORD>(text.size()), 0));
    return hash;
  }

  // The key derived from SHA-1 of the text; the hash is destroyed.
  HCRYPTKEY KeyFrom(std::string_view secret) {
    const HCRYPTHASH hash = HashOf(secret);
    HCRYPTKEY key = 0;
    EXPECT_TRUE(CryptDeriveKey(provider_, CALG_3DES, hash, CRYPT_CREATE_SALT, &key));
    EXPECT_TRUE(CryptDestroyHash(hash));
    keys_.push_back(key);
    return key;
  }

  HCRYPTPROV provider_ = 0;
  std::vector<HCRYPTKEY> keys_;
};

}  // namespace testsupport
