/*
 * Checks which CryptoAPI handles are given out and when they are refused. Providers, hashes and
 * keys are separate kinds of handle, and each function names a wrong or released one with the
 * error for the kind it expected. The key fixture supplies a provider and destroys the keys listed
 * in keys_, while each test destroys the hashes it makes. Further tests fix which algorithms,
 * flags and key lengths are accepted.
 */
#include <gtest/gtest.h>

#include "platform/crypto/CryptTestKeys.h"
#include "platform/WinCrypt.h"
#include "platform/WinError.h"

namespace {

using testsupport::ErrorCode;

TEST(CryptAcquireContextTest, OnlyTheEphemeralContextOfTheEnhancedProviderIsGiven) {
  // Only CRYPT_VERIFYCONTEXT is essential: the default provider row succeeds without CRYPT_SILENT,
  // and the stored keys row fails without CRYPT_VERIFYCONTEXT.
  const DWORD ephemeral = CRYPT_VERIFYCONTEXT | CRYPT_SILENT;
  const struct {
    const char* name;
    LPCWSTR container;
    LPCWSTR provider;
    DWORD type;
    DWORD flags;
    DWORD error;  // 0: acquired
  } cases[] = {
      {"enhanced by name", nullptr, MS_ENHANCED_PROV_W, PROV_RSA_FULL, ephemeral, 0},
      {"default provider", nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT, 0},
      {"empty container", L"", nullptr, PROV_RSA_FULL, ephemeral, 0},
      {"stored keys", nullptr, nullptr, PROV_RSA_FULL, CRYPT_SILENT, ErrorCode(NTE_BAD_KEYSET)},
      {"unknown flag", nullptr, nullptr, PROV_RSA_FULL, ephemeral | 0x8, ErrorCode(NTE_BAD_FLAGS)},
      {"named container", L"Glimra", nullptr, PROV_RSA_FULL, ephemeral,
       ErrorCode(NTE_BAD_KEYSET_PARAM)},
      {"other provider", nullptr, L"Another Cryptographic Provider", PROV_RSA_FULL,
       ephemeral, ErrorCode(NTE_KEYSET_NOT_DEF)},
      {"other type", nullptr, nullptr, 24, ephemeral, ErrorCode(NTE_PROV_TYPE_NOT_DEF)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HCRYPTPROV provider = 0;
    const BOOL acquired = CryptAcquireContextW(&provider, c.container, c.provider, c.type, c.flags);
    if (c.error == 0) {
      ASSERT_TRUE(acquired);
      EXPECT_NE(provider, 0u);
      EXPECT_TRUE(CryptReleaseContext(provider, 0));
    } else {
      EXPECT_FALSE(acquired);
      EXPECT_EQ(GetLastError(), c.error);
      // A refused call leaves the handle at 0.
      EXPECT_EQ(provider, 0u);
    }
  }
  EXPECT_FALSE(CryptAcquireContextW(nullptr, nullptr, nullptr, PROV_RSA_FULL, ephemeral));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

class CryptHandlesTest : public testsupport::CryptKeyFixture {};

TEST_F(CryptHandlesTest, ReleasedHandlesAndHandlesOfAnotherKindAreRefused) {
  // The hash belongs to this test, but KeyFrom puts its key in keys_, so the key must not be
  // destroyed here as well.
  const HCRYPTHASH hash = HashOf("abc");
  const HCRYPTKEY key = KeyFrom("abc");

  // A handle names one object of one kind.
  EXPECT_FALSE(CryptHashData(key, nullptr, 0, 0));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_HASH));
  EXPECT_FALSE(CryptDestroyKey(hash));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_KEY));
  EXPECT_FALSE(CryptReleaseContext(key, 0));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_UID));

  // The hash survived the refused calls above; only this call ends it, and from then on its handle
  // is as wrong as one of another kind.
  EXPECT_TRUE(CryptDestroyHash(hash));
  EXPECT_FALSE(CryptDestroyHash(hash));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_HASH));
  HCRYPTKEY derived = 0;
  EXPECT_FALSE(CryptDeriveKey(provider_, CALG_3DES, hash, 0, &derived));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_HASH));
}

TEST_F(CryptHandlesTest, HashesAreSha1OnlyAndTakeNoDataOnceAKeyIsDerived) {
  HCRYPTHASH hash = 0;
  EXPECT_FALSE(CryptCreateHash(provider_, 0x8003 /* MD5 */, 0, 0, &hash));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_ALGID));
  // A number well past the live handle stands for one that was never given out.
  EXPECT_FALSE(CryptCreateHash(provider_ + 1000, CALG_SHA1, 0, 0, &hash));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_UID));

  hash = HashOf("abc");
  HCRYPTKEY key = 0;
  // Deriving a key finishes the hash: it refuses more data but can derive again, and it still has
  // to be destroyed.
  ASSERT_TRUE(CryptDeriveKey(provider_, CALG_3DES, hash, 0, &key));
  // Stored before the variable is used again, or the first key would never be destroyed.
  keys_.push_back(key);
  const BYTE more[] = {'d'};
  EXPECT_FALSE(CryptHashData(hash, more, 1, 0));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_HASH_STATE));
  // The finished value still makes keys.
  ASSERT_TRUE(CryptDeriveKey(provider_, CALG_3DES, hash, 0, &key));
  keys_.push_back(key);
  EXPECT_TRUE(CryptDestroyHash(hash));
}

TEST_F(CryptHandlesTest, KeysAre3DesOfTheDefaultOrFullLength) {
  // One hash serves all the rows, since deriving a key does not use it up.
  const HCRYPTHASH hash = HashOf("abc");
  // The upper 16 bits of the flags hold the key length in bits: 0 takes the default, 192 is the
  // full length, and 128 is refused.
  const struct {
    ALG_ID algorithm;
    DWORD flags;
    bool derived;
  } cases[] = {
      {CALG_3DES, 0, true},
      {CALG_3DES, CRYPT_CREATE_SALT, true},
      {CALG_3DES, 192u << 16, true},
      {CALG_3DES, 128u << 16, false},
      {CALG_3DES, 0x1 /* exportable */, false},
      {0x6601 /* DES */, 0, false},
  };
  for (const auto& c : cases) {
    HCRYPTKEY key = 0;
    const BOOL derived = CryptDeriveKey(provider_, c.algorithm, hash, c.flags, &key);
    EXPECT_EQ(derived != FALSE, c.derived) << std::hex << c.algorithm << " " << c.flags;
    // A handle of 0 in keys_ would make the check in TearDown fail.
    if (derived) keys_.push_back(key);
  }
  EXPECT_TRUE(CryptDestroyHash(hash));
}

}  // namespace
