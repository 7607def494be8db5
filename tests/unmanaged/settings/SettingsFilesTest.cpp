/*
 * Writes settings maps to files on a drive C kept in a host folder and reads them back, checking
 * the byte layout, the encryption and what survives damage or a broken-off write. Written and
 * Encrypted go through SerializeToFile, Read through SerializeFromFile with the matching
 * decryptor. Between those calls the tests plant, cut or alter bytes at the host names of the
 * file, its safety copy and its staging file. The helpers share one path, so each write replaces
 * what the one before it left there.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ios>
#include <sstream>
#include <string>
#include <vector>

#include "unmanaged/settings/SettingsTestSupport.h"
#include "unmanaged/WrapperFailureTest.h"
#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "support/WireBytes.h"
#include "unmanaged/settings/Application.h"
#include "unmanaged/settings/GlimraSettingsFile.h"
#include "unmanaged/settings/SettingsFiles.h"

namespace {

using namespace zandrel;
using testsupport::Bytes;
using testsupport::Hex;

using testsupport::kSettingsFileTag;
// The code under test takes this Windows path, while drive_ takes the host names below; they name
// the same place and must change together.
const wchar_t kFile[] = L"C:\\Glimra\\Custom.set";
const std::string kHostFile = "Glimra/Custom.set";
const std::string kHostSafetyCopy = "Glimra/Custom.set_bak";
const std::string kHostStaging = "Glimra/Custom.set_new";

// The tag length and the tag "GlimraSettings_3".
const std::string kTagHex =
    "10 00 00 00 00 00 00 00 47 6c 69 6d 72 61 53 65 74 74 69 6e 67 73 5f 33 ";

// One long key and one value outside ASCII: U+00E9 needs the two-byte units of the file format, e9
// 00, and would not survive a writer that assumed one-byte ASCII.
const SettingsMap kSettings{{L"HKEY_LOCAL_MACHINE\\SOFTWARE\\zandrel\\Glimra\\ActiveProfile", L"P"},
                            {L"b", L"\u00e9t\u00e9"}};

// drive_ is built from root_, which the base class has constructed by then. decryptor_ serves
// several reads within a test, so a read, even a failed one, has to leave it usable.
class SettingsFilesTest : public testsupport::WrapperFailureTest {
 protected:
  void SetUp() override {
    WrapperFailureTest::SetUp();
    std::filesystem::create_directories(drive_.Host("Glimra"));
  }

  // A null cryptor leaves the plain text in the file. A file that was not written shows up as
  // empty bytes, which then fail the caller's comparison.
  Bytes Written(const SettingsMap& settings) {
    SerializeToFile(settings, kFile, nullptr, kSettingsFileTag);
    return drive_.Read(kHostFile).value_or(Bytes());
  }

  // Returns a copy of the cipher text, so a test can keep it and plant it again after later writes
  // have replaced the file.
  Bytes Encrypted(const SettingsMap& settings) {
    WinCryptSymmetricEncryptor encryptor = testsupport::ProfilerEncryptor();
    SerializeToFile(settings, kFile, &encryptor, kSettingsFileTag);
    EXPECT_EQ(encryptor.Data(), nullptr);  // cleared
    return drive_.Read(kHostFile).value_or(Bytes());
  }

  // Exceptions pass through to the caller, and then the check on the decryptor's buffer is not
  // reached; it covers successful reads, including those that fall back to the safety copy.
  SettingsMap Read(const std::wstring& path = kFile) {
    SettingsMap settings;
    SerializeFromFile(path, &decryptor_, settings, kSettingsFileTag);
    EXPECT_EQ(decryptor_.Data(), nullptr);  // the plain text does not outlive the read
    return settings;
  }

  // A folder where the next content would be written makes every write fail.
  void BlockWrites() { std::filesystem::create_directories(drive_.Host(kHostStaging)); }
  // remove deletes a folder only while it is empty, so this also relies on failed writes having
  // put nothing into it.
  void UnblockWrites() { std::filesystem::remove(drive_.Host(kHostStaging)); }

  testsupport::DriveC drive_{root_.Path()};
  WinCryptSymmetricDecryptor decryptor_ = testsupport::ProfilerDecryptor();
};

TEST_F(SettingsFilesTest, ThePlainTextIsTheTagAndTheMapInKeyOrder) {
  // An empty map still has its eight-byte count, here zero, behind the tag.
  EXPECT_EQ(Written({}), Hex(kTagHex + "00 00 00 00 00 00 00 00"));
  // The entries are given as b, a and come out as a, b. Lengths count two-byte units, not bytes:
  // "a" has length 1 and takes the two bytes 61 00.
  EXPECT_EQ(Written({{L"b", L"2"}, {L"a", L"1"}}),
            Hex(kTagHex +
                "02 00 00 00 00 00 00 00 "
                "01 00 00 00 00 00 00 00 61 00  01 00 00 00 00 00 00 00 31 00 "
                "01 00 00 00 00 00 00 00 62 00  01 00 00 00 00 00 00 00 32 00"));
}

TEST_F(SettingsFilesTest, WhatIsWrittenIsReadBackAndEncryptedAsOneBlock) {
  const Bytes cipher = Encrypted(kSettings);
  // The block size is 8. kSettings takes 186 bytes of plain text (24 for the tag, 8 for the count,
  // 130 and 24 for the entries), so the padded cipher text needs at least 192.
  EXPECT_EQ(cipher.size() % 8, 0u);
  EXPECT_GT(cipher.size(), Written(kSettings).size());
  // The size comparison above left the plain text in the file, so it has to be encrypted again
  // before Read can decrypt it.
  Encrypted(kSettings);
  EXPECT_EQ(Read(), kSettings);
  EXPECT_FALSE(drive_.Exists(kHostSafetyCopy));
  EXPECT_FALSE(drive_.Exists(kHostStaging));
}

// The key that the profiler's files are encrypted with, as a hex text: the
// first 24 bytes of SHA-1((0x36 x 64) XOR h) and SHA-1((0x5C x 64) XOR h),
// h being SHA-1 of the secret.
std::string ProfilerKeyHex() {
  // Derives the key with OpenSSL alone, so that the test below does not depend on the encryptor it
  // checks.
  const auto secret = testsupport::ProfilerKeySecret();
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int hashLength = 0;
  EVP_Digest(secret.data(), secret.size(), hash, &hashLength, EVP_sha1(), nullptr);
  // Two SHA-1 digests of 20 bytes each. The 24 bytes used are the whole first digest and the first
  // 4 bytes of the second.
  unsigned char key[40];
  for (int half = 0; half < 2; ++half) {
    unsigned char pad[64];
    // The 20-byte hash is extended with zeros to the 64 bytes of the pad, so bytes 20 to 63 hold
    // the bare constant.
    for (unsigned int i = 0; i < sizeof pad; ++i) {
      pad[i] = static_cast<unsigned char>((half == 0 ? 0x36 : 0x5C) ^ (i < hashLength ? hash[i] : 0));
    }
    EVP_Digest(pad, sizeof pad, key + 20 * half, nullptr, EVP_sha1(), nullptr);
  }
  std::ostringstream hex;
  hex << std::hex;
  // Printing each half byte on its own keeps leading zeros: 0x0A gives "0a", where the whole value
  // would print as "a" and shorten the key. The shift and the mask also turn the byte into an int,
  // which prints as a number and not as a character.
  for (int i = 0; i < 24; ++i) hex << (key[i] >> 4) << (key[i] & 0xF);
  return hex.str();
}

TEST_F(SettingsFilesTest, TheOpensslProgramDecryptsAFileToItsPlainText) {
  if (std::system("openssl version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "the openssl program is not installed";
  }
  Encrypted({{L"a", L"1"}});
  const std::string plain = root_.Path() + "/plain";
  const std::string command = "openssl enc -d -des-ede3-cbc -K " + ProfilerKeyHex() +
                              " -iv 0000000000000000 -in " + drive_.Host(kHostFile) + " -out " +
                              plain;
  // A failed decryption ends the test here, since the output file would then be absent or
  // meaningless.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(plain, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}),
            Hex(kTagHex +
                "01 00 00 00 00 00 00 00 "
                "01 00 00 00 00 00 00 00 61 00  01 00 00 00 00 00 00 00 31 00"));
}

TEST_F(SettingsFilesTest, MissingAndEmptyFilesReadNothing) {
  // The map starts with an entry to show that both reads leave it alone. A file of zero bytes
  // counts as having no settings, not as damaged, although a decryptor is given.
  SettingsMap settings{{L"kept", L"1"}};
  SerializeFromFile(kFile, &decryptor_, settings, kSettingsFileTag);
  drive_.Write(kHostFile, {});
  SerializeFromFile(kFile, &decryptor_, settings, kSettingsFileTag);
  EXPECT_EQ(settings, (SettingsMap{{L"kept", L"1"}}));
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(SettingsFilesTest, PlainTextsThatTheWriterDoesNotMakeAreInconsistent) {
  const std::string oneEntry =
      "01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 61 00 01 00 00 00 00 00 00 00 31 00";
  // Each text breaks off or lies at a different step of the parse: tag length, tag, count, key,
  // value, end of data. A length of 7fffffff or a count of ffffffff must end in the same exception
  // as a text that is one byte too long.
  const struct {
    const char* name;
    std::string hex;
  } cases[] = {
      {"five bytes", "10 00 00 00 00"},
      {"tag length only", "10 00 00 00 00 00 00 00"},
      {"shorter tag", "0f 00 00 00 00 00 00 00 47 6c 69 6d 72 61 53 65 74 74 69 6e 67 73 5f 00 00 00 00 00 00 00 00"},
      {"other tag", "10 00 00 00 00 00 00 00 47 6c 69 6d 72 61 53 65 74 74 69 6e 67 73 5f 32 00 00 00 00 00 00 00 00"},
      {"tag past the end", "ff ff ff 7f 00 00 00 00 47 6c"},
      {"no count", kTagHex},
      {"count past the end", kTagHex + "ff ff ff ff 00 00 00 00 01 00 00 00 00 00 00 00 61 00"},
      {"key past the end", kTagHex + "01 00 00 00 00 00 00 00 09 00 00 00 00 00 00 00 61 00"},
      {"value missing", kTagHex + "01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 61 00"},
      {"bytes behind the last entry", kTagHex + oneEntry + " 00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drive_.Write(kHostFile, Hex(c.hex));
    SettingsMap settings;
    try {
      // Without a decryptor the bytes go straight to the parser, so a failure here comes from the
      // layout and not from the padding.
      SerializeFromFile(kFile, nullptr, settings, kSettingsFileTag);
      ADD_FAILURE() << "read";
    } catch (const DataUnconsistentException& caught) {
      EXPECT_STREQ(caught.what(), "Exception::CryptDataUnconsistent");
    }
  }
  // Only the low half of the tag length counts.
  drive_.Write(kHostFile, Hex("10 00 00 00 01 00 00 00" + kTagHex.substr(23) + oneEntry));
  // The text written above has the length field 10 00 00 00 01 00 00 00, which still reads as 16.
  // substr(23) cuts the original field from kTagHex: eight pairs of digits and the seven spaces
  // between them.
  SettingsMap settings;
  SerializeFromFile(kFile, nullptr, settings, kSettingsFileTag);
  EXPECT_EQ(settings, (SettingsMap{{L"a", L"1"}}));
}

TEST_F(SettingsFilesTest, AFileOfAnotherKeyIsRecordedAndPassedOnAsInconsistent) {
  Encrypted(kSettings);
  SettingsKeyMaterial otherTable;
  WinCryptSymmetricDecryptor other = CreateSettingsDecryptor(otherTable);
  SettingsMap settings;
  // The log may already hold records, so only those added by the failing read are compared: one
  // where the decryptor throws, then one where SerializeFromFile catches.
  const std::size_t recordsBefore = log_.Records().size();
  EXPECT_THROW(SerializeFromFile(kFile, &other, settings, kSettingsFileTag), DataUnconsistentException);

  const std::vector<std::string> all = log_.Records();
  const std::vector<std::string> records(all.begin() + recordsBefore, all.end());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_NE(records[0].find("[zandrel::WinCryptSymmetricDecryptor::Process]: THROW "
                            "DataUnconsistentException MsgId = Exception::CryptDataUnconsistent"),
            std::string::npos)
      << records[0];
  EXPECT_NE(records[1].find("[zandrel::SerializeFromFile]: EXCEPTION CATCHED: \n"
                            "[Exception 0]: Exception::CryptDataUnconsistent\n"),
            std::string::npos)
      << records[1];
}

TEST_F(SettingsFilesTest, OtherFailuresOfTheCryptorBecomeInconsistentData) {
  Encrypted(kSettings);
  // No key was ever set here, so the cryptor fails with a Win32 error instead of finding bad data.
  // The caller still sees inconsistent data, with the original error linked behind it.
  WinCryptSymmetricDecryptor noKey;
  SettingsMap settings;
  try {
    SerializeFromFile(kFile, &noKey, settings, kSettingsFileTag);
    ADD_FAILURE() << "read without a key";
  } catch (const DataUnconsistentException& caught) {
    EXPECT_STREQ(caught.what(), "Exception::CryptDataUnconsistent");
    ASSERT_NE(caught.GetData()->next, nullptr);  // the cryptor's failure behind it
    // rfind from position 0 can match only at the start, so this tests the prefix and accepts
    // whatever follows it.
    EXPECT_EQ(caught.GetMessageId(caught.GetData()->next.get()).rfind(L"Exception::Win32APIError", 0),
              0u);
  }
}

TEST_F(SettingsFilesTest, ReadingIntoTheSettingsMergesAndAFailedReadChangesNothing) {
  Encrypted(kSettings);
  SettingsMap settings{{L"a", L"kept"}};
  // Reading the same file twice must give the same result as reading it once, and "a", which the
  // file lacks, must stay.
  Application::ReadSettingsFile(settings, kFile, decryptor_, kSettingsFileTag);
  Application::ReadSettingsFile(settings, kFile, decryptor_, kSettingsFileTag);
  SettingsMap expected = kSettings;
  expected[L"a"] = L"kept";
  EXPECT_EQ(settings, expected);

  // Sixteen bytes are two whole blocks, so the length alone does not give the damage away. The
  // unchanged map shows that nothing is merged from a file that fails.
  drive_.Write(kHostFile, Bytes(16, 0x55));
  EXPECT_THROW(Application::ReadSettingsFile(settings, kFile, decryptor_, kSettingsFileTag),
               DataUnconsistentException);
  EXPECT_EQ(settings, expected);
}

TEST_F(SettingsFilesTest, AFileThatCannotBeReadLeavesAsAStreamFailure) {
  // A folder under the file's name exists but cannot be read as a file. That is an input failure,
  // not bad content, and must not be reported as inconsistent data.
  std::filesystem::create_directories(drive_.Host(kHostFile));
  SettingsMap settings;
  EXPECT_THROW(SerializeFromFile(kFile, &decryptor_, settings, kSettingsFileTag), std::ios_base::failure);
}

TEST_F(SettingsFilesTest, TheFileIsReadBeforeItsSafetyCopy) {
  const SettingsMap previous{{L"content", L"previous"}};
  const SettingsMap current{{L"content", L"current"}};
  const Bytes previousFile = Encrypted(previous);
  const Bytes currentFile = Encrypted(current);

  // A copy planted beside a good file is not read.
  drive_.Write(kHostSafetyCopy, previousFile);
  EXPECT_EQ(Read(), current);

  // Without the file, or with a damaged one, the copy is the fallback.
  std::filesystem::remove(drive_.Host(kHostFile));
  EXPECT_EQ(Read(), previous);
  // Without its last byte the cipher text is no longer a whole number of blocks.
  drive_.Write(kHostFile, Bytes(currentFile.begin(), currentFile.end() - 1));
  EXPECT_EQ(Read(), previous);
  // The exception from the damaged file was swallowed by the fallback, so its trace must not
  // linger and turn up in a later, unrelated failure.
  EXPECT_EQ(ThrowSiteTrace::ForCurrentThread()->Count(), 0u);  // the failure was handled

  // The damaged file is still in place; with no copy left to fall back on, its failure reaches the
  // caller.
  std::filesystem::remove(drive_.Host(kHostSafetyCopy));
  EXPECT_THROW(Read(), DataUnconsistentException);
}

TEST_F(SettingsFilesTest, FailedWritesInARowLeaveTheLastGoodContent) {
  const SettingsMap first{{L"content", L"first"}};
  const SettingsMap second{{L"content", L"second"}};
  Encrypted(first);
  BlockWrites();
  // The second attempt starts from whatever the first one left behind, so it would expose a write
  // that gives up the good content a step at a time.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    WinCryptSymmetricEncryptor encryptor = testsupport::ProfilerEncryptor();
    EXPECT_THROW(SerializeToFile(second, kFile, &encryptor, kSettingsFileTag), std::ios_base::failure);
    EXPECT_EQ(Read(), first);
  }

  UnblockWrites();
  Encrypted(second);
  EXPECT_EQ(Read(), second);
  EXPECT_FALSE(drive_.Exists(kHostSafetyCopy));
  EXPECT_FALSE(drive_.Exists(kHostStaging));
}

TEST_F(SettingsFilesTest, AWriteThatBrokeOffEarlierKeepsItsSafetyCopyUntilAGoodWrite) {
  // Such a write moved the file aside and left part of the new one.
  const SettingsMap good{{L"content", L"good"}};
  const Bytes goodFile = Encrypted(good);
  drive_.Write(kHostSafetyCopy, goodFile);
  drive_.Write(kHostFile, Bytes(goodFile.begin(), goodFile.begin() + 5));
  EXPECT_EQ(Read(), good);

  BlockWrites();
  // The good content now exists only in the safety copy. A write that refreshed the copy from the
  // five-byte file before failing would destroy it.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    WinCryptSymmetricEncryptor encryptor = testsupport::ProfilerEncryptor();
    EXPECT_THROW(SerializeToFile({}, kFile, &encryptor, kSettingsFileTag), std::ios_base::failure);
  }
  EXPECT_EQ(drive_.Read(kHostSafetyCopy), goodFile);
  EXPECT_EQ(Read(), good);

  UnblockWrites();
  const SettingsMap next{{L"content", L"next"}};
  Encrypted(next);
  EXPECT_EQ(Read(), next);
  EXPECT_FALSE(drive_.Exists(kHostSafetyCopy));
}

TEST_F(SettingsFilesTest, AFinalMoveThatBreaksOffLeavesThePreviousSettingsReadable) {
  // The move of the new content onto the file is the last step of a write
  // and replaces the file in place; when it breaks off part-way, the damaged
  // file it leaves must not cost the previous settings.
  const SettingsMap previous{{L"content", L"previous"}};
  Encrypted(previous);
  // The fault meets the last move of a write, counted on a write like it.
  const std::uint64_t movesBefore = platform::FaultSeamHits(platform::FaultSeam::kFileMoveBreakOff);
  // This write, unlike the first, replaces an existing file, as the failing one below will, so
  // both make the same number of moves. With two moves per write the difference is 2, and the
  // fault meets the second.
  Encrypted(previous);
  const std::uint64_t movesOfAWrite =
      platform::FaultSeamHits(platform::FaultSeam::kFileMoveBreakOff) - movesBefore;

  platform::ArmFaultSeam(platform::FaultSeam::kFileMoveBreakOff,
                         {.hit = movesOfAWrite, .error = ERROR_DISK_FULL});
  WinCryptSymmetricEncryptor encryptor = testsupport::ProfilerEncryptor();
  EXPECT_THROW(SerializeToFile(kSettings, kFile, &encryptor, kSettingsFileTag), WinAPIException);
  // Disarmed before the read and the repeated write, so that the fault cannot touch them.
  platform::DisarmFaultSeam(platform::FaultSeam::kFileMoveBreakOff);
  EXPECT_EQ(Read(), previous);

  Encrypted(kSettings);
  EXPECT_EQ(Read(), kSettings);
  EXPECT_FALSE(drive_.Exists(kHostSafetyCopy));
  EXPECT_FALSE(drive_.Exists(kHostStaging));
}

TEST_F(SettingsFilesTest, DamagedFilesGiveOnlyInconsistentData) {
  CurrentLogLevel = 0;  // hundreds of failures
  // Both forms are written to the same path, but each entry keeps its own copy of the bytes.
  const struct {
    const char* name;
    Bytes file;
    MemCryptor* decryptor;
  } forms[] = {
      {"plain", Written(kSettings), nullptr},
      {"encrypted", Encrypted(kSettings), &decryptor_},
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    std::vector<Bytes> damaged;
    // Per position: the lowest bit, the highest bit and all bits flipped, then the file cut to i
    // bytes, which for i = 0 is the empty file. The 186 plain bytes give 744 variants this way.
    for (std::size_t i = 0; i < form.file.size(); ++i) {
      for (const std::uint8_t mask : {0x01, 0x80, 0xFF}) {
        damaged.push_back(form.file);
        damaged.back()[i] ^= mask;
      }
      damaged.emplace_back(form.file.begin(), form.file.begin() + i);
    }
    // Eight extra bytes keep the encrypted form a whole number of blocks, so its length still
    // looks right.
    damaged.push_back(form.file);
    damaged.back().insert(damaged.back().end(), 8, 0xFF);

    for (const Bytes& file : damaged) {
      drive_.Write(kHostFile, file);
      SettingsMap settings;
      // A read that succeeds is accepted too, since some damage still parses: flipping the lowest
      // bit of the value "P" (0x50) gives "Q" (0x51). The specific handler has to come first, as
      // handlers are tried in order.
      try {
        SerializeFromFile(kFile, form.decryptor, settings, kSettingsFileTag);
      } catch (const DataUnconsistentException&) {
      } catch (const std::exception& caught) {
        ADD_FAILURE() << caught.what() << " for " << testing::PrintToString(file);
      }
    }
  }
}

}  // namespace
