/*
 * Encrypts and decrypts whole messages with 3DES keys derived from SHA-1 hashes. Encrypt asks for
 * the padded length first and then works in place; Decrypt gives back either the plain text or the
 * error as text, so that one comparison covers both outcomes. The tests compare with known cipher
 * texts, feed the hash in pieces, and check short buffers, damaged input and arguments that are
 * refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/CryptTestKeys.h"
#include "platform/WinCrypt.h"
#include "platform/WinError.h"

namespace {

using Bytes = std::vector<BYTE>;
using testsupport::ErrorCode;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class CryptMessagesTest : public testsupport::CryptKeyFixture {
 protected:
  // The call without a buffer only reports the padded length: 0 bytes need 8, 8 need 16 and 15
  // need 16. The length is then set back, because the second call reads the plain length from it
  // and writes the cipher length into it. The plain length has to be taken before the resize
  // changes size().
  Bytes Encrypt(HCRYPTKEY key, Bytes message) {
    DWORD length = static_cast<DWORD>(message.size());
    EXPECT_TRUE(CryptEncrypt(key, 0, TRUE, 0, nullptr, &length, 0));
    const DWORD plainLength = static_cast<DWORD>(message.size());
    message.resize(length);
    length = plainLength;
    EXPECT_TRUE(CryptEncrypt(key, 0, TRUE, 0, message.data(), &length,
                             static_cast<DWORD>(message.size())));
    EXPECT_EQ(length, message.size());
    return message;
  }

  // The plain text, or the last error as text.
  std::string Decrypt(HCRYPTKEY key, Bytes cipher) {
    // The vector is a copy, as decryption overwrites it. On success length shrinks to the plain
    // text without its padding, so only that part is returned.
    DWORD length = static_cast<DWORD>(cipher.size());
    if (!CryptDecrypt(key, 0, TRUE, 0, cipher.data(), &length)) {
      return "error " + std::to_string(GetLastError());
    }
    return std::string(cipher.begin(), cipher.begin() + length);
  }
};

// Cipher texts made by the openssl program (enc -des-ede3-cbc, zero IV) with
// the key derived from SHA-1 of "abc": d6149aa6dc73c57f300e5e86175c3c3e731024ad6dcd8a68.
TEST_F(CryptMessagesTest, WholeMessagesMatchTheDerivedKeyInCbcModeWithPadding) {
  const HCRYPTKEY key = KeyFrom("abc");
  const struct {
    std::string plain;
    Bytes cipher;
  } cases[] = {
      {"", {0x05, 0x02, 0x72, 0x00, 0x6d, 0x5d, 0xf8, 0xc6}},
      {"Glimra settings",
       {0xdf, 0x06, 0x6d, 0xbe, 0x0f, 0xce, 0x2c, 0x31, 0x8f, 0x76, 0x05, 0xac, 0xcf, 0x7c, 0x71,
        0x4c}},
      // A whole block gains a block of padding.
      {"12345678",
       {0xfb, 0x17, 0x05, 0x1b, 0xb4, 0xd5, 0x95, 0x2c, 0xad, 0x97, 0x74, 0x46, 0x2e, 0xc1, 0xd9,
        0x63}},
  };
  // Each direction is checked against fixed bytes, so matching mistakes in both could not cancel
  // out. The one key serves every row, which works only if a final call puts the chaining back to
  // its start.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(Encrypt(key, BytesOf(c.plain)), c.cipher);
    EXPECT_EQ(Decrypt(key, c.cipher), c.plain);
  }
}

TEST_F(CryptMessagesTest, TheKeyDependsOnAllTheHashedDataInWhateverPieces) {
  const HCRYPTHASH hash = HashOf("a");
  const BYTE rest[] = {'b', 'c'};
  ASSERT_TRUE(CryptHashData(hash, rest, sizeof rest, 0));
  HCRYPTKEY pieces = 0;
  // KeyFrom passes CRYPT_CREATE_SALT and this call passes no flags, yet the cipher texts must be
  // equal, so the flag must not change the key.
  ASSERT_TRUE(CryptDeriveKey(provider_, CALG_3DES, hash, 0, &pieces));
  keys_.push_back(pieces);
  EXPECT_TRUE(CryptDestroyHash(hash));

  const Bytes cipher = Encrypt(pieces, BytesOf("Glimra settings"));
  EXPECT_EQ(cipher, Encrypt(KeyFrom("abc"), BytesOf("Glimra settings")));
  EXPECT_NE(cipher, Encrypt(KeyFrom("abd"), BytesOf("Glimra settings")));
}

TEST_F(CryptMessagesTest, ABufferTooSmallIsToldTheLengthItNeeds) {
  const HCRYPTKEY key = KeyFrom("abc");
  Bytes buffer = BytesOf("12345678");
  DWORD length = 8;
  // Eight bytes fill a block and gain another of padding, so 16 are needed and 8 are offered. The
  // call must report 16 and leave the plain text as it was.
  EXPECT_FALSE(CryptEncrypt(key, 0, TRUE, 0, buffer.data(), &length, 8));
  EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
  EXPECT_EQ(length, 16u);
  EXPECT_EQ(buffer, BytesOf("12345678"));
}

TEST_F(CryptMessagesTest, DamagedOrForeignCipherTextFailsAsBadData) {
  const HCRYPTKEY key = KeyFrom("abc");
  const Bytes cipher = Encrypt(key, BytesOf("Glimra settings"));
  // Has to be worded exactly as Decrypt words its errors.
  const std::string badData = "error " + std::to_string(ErrorCode(NTE_BAD_DATA));

  Bytes lastBlockChanged = cipher;
  // Changing the last cipher block garbles the plain block that ends in the padding, and that is
  // how the damage is noticed. A wrong key shows in the same way.
  lastBlockChanged.back() ^= 0x01;
  EXPECT_EQ(Decrypt(key, lastBlockChanged), badData);
  EXPECT_EQ(Decrypt(KeyFrom("abd"), cipher), badData);
  EXPECT_EQ(Decrypt(key, Bytes(cipher.begin(), cipher.end() - 1)), badData);  // not whole blocks
  // Even an empty message encrypts to 8 bytes, so an empty cipher text is not a message.
  EXPECT_EQ(Decrypt(key, Bytes()), badData);
}

TEST_F(CryptMessagesTest, OnlyFinalCallsWithoutHashOrFlagsAreTaken) {
  const HCRYPTKEY key = KeyFrom("abc");
  const HCRYPTHASH hash = HashOf("x");
  // Large enough for both calls, so that only the argument under test can cause a refusal.
  Bytes buffer(16);
  const struct {
    const char* name;
    HCRYPTHASH hash;
    BOOL final;
    DWORD flags;
    DWORD error;
  } cases[] = {
      {"not final", 0, FALSE, 0, ERROR_CALL_NOT_IMPLEMENTED},
      {"with a hash", hash, TRUE, 0, ErrorCode(NTE_BAD_HASH)},
      {"with flags", 0, TRUE, 0x40, ErrorCode(NTE_BAD_FLAGS)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DWORD length = 8;
    EXPECT_FALSE(CryptEncrypt(key, c.hash, c.final, c.flags, buffer.data(), &length, 16));
    EXPECT_EQ(GetLastError(), c.error);
    // Set again because the call before may have changed it. The buffer holds no real cipher text,
    // so the expected codes also show that the arguments are checked before anything is decrypted.
    length = 16;
    EXPECT_FALSE(CryptDecrypt(key, c.hash, c.final, c.flags, buffer.data(), &length));
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_TRUE(CryptDestroyHash(hash));

  DWORD length = 8;
  EXPECT_FALSE(CryptEncrypt(key + 1000, 0, TRUE, 0, buffer.data(), &length, 16));
  EXPECT_EQ(GetLastError(), ErrorCode(NTE_BAD_KEY));
  EXPECT_FALSE(CryptEncrypt(key, 0, TRUE, 0, buffer.data(), nullptr, 16));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
