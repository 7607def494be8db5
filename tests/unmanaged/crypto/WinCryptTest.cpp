/*
 * Checks the encryption of settings and the wrappers of the crypto handles beneath it. Encryptors
 * and decryptors are made from a key table, Process leaves its output in the object, and Data and
 * Size read it until Clear or the next successful Process. Failures are compared with their trace
 * and THROW record through the inherited ExpectFailures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WinCrypt.h"
#include "unmanaged/crypto/SettingsKey.h"
#include "unmanaged/crypto/WinCryptHandles.h"
#include "unmanaged/crypto/WinCryptSymmetric.h"
#include "unmanaged/WrapperFailureTest.h"

namespace {

using namespace zandrel;
using Bytes = std::vector<BYTE>;

// A table whose bytes all are `seed` more than their index.
void FillTable(SettingsKeyMaterial& table, BYTE seed) {
  for (std::size_t i = 0; i < SettingsKeyMaterial::kSize; ++i) {
    table[i] = static_cast<BYTE>(seed + i);
  }
}

// The bytes are copied out, so the returned vector stays valid when the cryptor processes
// something else.
Bytes ResultOf(const MemCryptor& cryptor) {
  return Bytes(cryptor.Data(), cryptor.Data() + cryptor.Size());
}

const std::string kNoDescription = "${ErrorDescription} = Error description is not available.\n";

class WinCryptTest : public testsupport::WrapperFailureTest {
 protected:
  void SetUp() override {
    WrapperFailureTest::SetUp();
    // The two seeds make the tables differ in every byte, so otherTable_ stands for a foreign key.
    FillTable(table_, 7);
    FillTable(otherTable_, 8);
  }

  Bytes Encrypt(const Bytes& plain) {
    WinCryptSymmetricEncryptor encryptor = CreateSettingsEncryptor(table_);
    encryptor.Process(plain.data(), plain.size());
    return ResultOf(encryptor);
  }

  SettingsKeyMaterial table_;
  SettingsKeyMaterial otherTable_;
};

TEST_F(WinCryptTest, WholeBlocksGainABlockAndDecryptingGivesTheInputBack) {
  // One decryptor serves all the inputs, so each Process must replace the result of the one
  // before.
  WinCryptSymmetricDecryptor decryptor = CreateSettingsDecryptor(table_);
  for (const Bytes& plain : {Bytes{}, Bytes{1, 2, 3}, Bytes(8, 0x5A), Bytes(20, 0xA5)}) {
    const Bytes cipher = Encrypt(plain);
    // Padding adds 1 to 8 bytes: inputs of 0 and 3 bytes give 8, a full block of 8 gives 16, and
    // 20 give 24.
    EXPECT_EQ(cipher.size(), (plain.size() / 8 + 1) * 8);
    decryptor.Process(cipher.data(), cipher.size());
    EXPECT_EQ(ResultOf(decryptor), plain);
  }
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(WinCryptTest, ClearDropsTheResultAndCopiesShareKeyAndResult) {
  const Bytes plain{'s', 'e', 't'};
  WinCryptSymmetricEncryptor encryptor = CreateSettingsEncryptor(table_);
  EXPECT_EQ(encryptor.Data(), nullptr);
  encryptor.Process(plain.data(), plain.size());

  const WinCryptSymmetricEncryptor copy(encryptor);
  // Equal pointers show that the copy shares the buffer instead of duplicating it.
  EXPECT_EQ(copy.Data(), encryptor.Data());
  EXPECT_EQ(copy.Get(), encryptor.Get());
  WinCryptSymmetricDecryptor decryptor(encryptor);  // the same key, for the other direction
  decryptor.Process(encryptor.Data(), encryptor.Size());
  EXPECT_EQ(ResultOf(decryptor), plain);

  // Clear gives up only the encryptor's own hold on the shared result; the 3 plain bytes remain
  // readable as one block of 8 through the copy.
  encryptor.Clear();
  EXPECT_EQ(encryptor.Data(), nullptr);
  EXPECT_EQ(encryptor.Size(), 0u);
  EXPECT_EQ(ResultOf(copy).size(), 8u);  // a copy's result outlives the original's Clear
}

TEST_F(WinCryptTest, DamagedOrForeignCipherTextIsInconsistentAndKeepsThePreviousResult) {
  const Bytes cipher = Encrypt(Bytes(12, 'x'));
  Bytes lastBlockChanged = cipher;
  // Twelve bytes encrypt to 16, so this flips one bit of byte 13, inside the second and last
  // block, which holds the padding.
  lastBlockChanged[cipher.size() - 3] ^= 0x40;
  WinCryptSymmetricDecryptor decryptor = CreateSettingsDecryptor(table_);
  WinCryptSymmetricDecryptor foreign = CreateSettingsDecryptor(otherTable_);
  decryptor.Process(cipher.data(), cipher.size());
  // The address is kept to show that a failed Process leaves the very same buffer in place, not an
  // equal copy.
  const BYTE* previous = decryptor.Data();

  const testsupport::ExpectedFailure inconsistent{
      "zandrel::WinCryptSymmetricDecryptor::Process", "crypto/WinCryptSymmetric.cpp",
      "DataUnconsistentException", "MsgId = Exception::CryptDataUnconsistent", 2};
  // Empty cipher text is an error because even an empty input encrypts to one block of 8 bytes.
  ExpectFailures({
      {"last block changed",
       [&] { decryptor.Process(lastBlockChanged.data(), lastBlockChanged.size()); }, inconsistent},
      {"another key", [&] { foreign.Process(cipher.data(), cipher.size()); }, inconsistent},
      {"no cipher text", [&] { decryptor.Process(nullptr, 0); }, inconsistent},
  });
  EXPECT_EQ(decryptor.Data(), previous);
  EXPECT_EQ(decryptor.Size(), 12u);
}

TEST_F(WinCryptTest, CipherTextOfPartBlocksIsRefusedBeforeDecrypting) {
  // The cipher text has 16 bytes; passing 15 leaves a part block at its end.
  const Bytes cipher = Encrypt(Bytes(12, 'x'));
  WinCryptSymmetricDecryptor decryptor = CreateSettingsDecryptor(table_);
  // The refusal is its own throw site, inside the Process that records its
  // catch-all too.
  ExpectFailure([&] { decryptor.Process(cipher.data(), cipher.size() - 1); },
                {"zandrel::WinCryptSymmetricDecryptor::Process", "crypto/WinCryptSymmetric.cpp",
                 "DataUnconsistentException", "MsgId = Exception::CryptDataUnconsistent", 2});
}

TEST_F(WinCryptTest, FailingCallsReportTheirOperation) {
  const WinCryptProvider provider = WinCryptProvider::Create();
  const BYTE data[] = {1, 2, 3};
  const WinCryptHash hash = WinCryptHash::Create(CALG_SHA1, provider, data, sizeof data);
  // Error codes are printed as signed 32-bit numbers: NTE_BAD_ALGID, 0x80090008, appears as
  // -2146893816.
  const std::string badAlgorithm = std::to_string(static_cast<std::int32_t>(NTE_BAD_ALGID));
  const std::string badFlags = std::to_string(static_cast<std::int32_t>(NTE_BAD_FLAGS));
  ExpectFailures({
      {"hash", [&] { WinCryptHash::Create(0x8003, provider, data, sizeof data); },
       {"zandrel::WinCryptHash::Create", "crypto/WinCryptHandles.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::" + badAlgorithm + ", ${ErrorCode} = " + badAlgorithm +
            ", ${Function} = CryptCreateHash, " + kNoDescription,
        2}},
      {"key", [&] { WinCryptKey::Create(0x1, provider, hash); },
       {"zandrel::WinCryptKey::Create", "crypto/WinCryptHandles.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::" + badFlags + ", ${ErrorCode} = " + badFlags +
            ", ${Function} = CryptDeriveKey, " + kNoDescription,
        2}},
  });
}

TEST_F(WinCryptTest, AWrappedProviderIsLeftToItsOwner) {
  HCRYPTPROV handle = 0;
  ASSERT_TRUE(CryptAcquireContextW(&handle, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  {
    const WinCryptProvider wrapped = WinCryptProvider::Wrap(handle);
    EXPECT_EQ(wrapped.Get(), handle);
  }
  // Releasing succeeds only while the handle is still valid, so this shows that the destructor of
  // the wrapper did not release it.
  EXPECT_TRUE(CryptReleaseContext(handle, 0));

  // Default-constructed wrappers hold no handle.
  EXPECT_EQ(WinCryptProvider().Get(), 0u);
  EXPECT_TRUE(WinCryptKey().IsEmpty());
}

}  // namespace
