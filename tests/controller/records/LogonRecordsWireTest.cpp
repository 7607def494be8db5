/*
 * Checks the wire form of accounts and credentials, and that passwords leave no trace in memory.
 * The first tests compare written records and lists with fixed hex and read them back through
 * ReadList. The memory tests use the same credential types on WatchedHeap, which tracks living
 * blocks and records whether each one was zeroed before its release. Reading credentials changes
 * its input, since the password is wiped from the buffer, so those reads take a writable
 * WireBuffer where accounts take a WireView.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "controller/LogonRecords.h"
#include "records/LogonRecordsWire.h"
#include "support/WireBytes.h"
#include "unmanaged/exceptions/Exceptions.h"

namespace {

using namespace zandrel;
using testsupport::Hex;
using testsupport::WireBytesOf;

// Heap of the passwords under test: it knows every block it handed out and
// notes whether each one came back zeroed.
struct WatchedHeap {
  // Each living block with its size in bytes. SecretLeft scans these, so an entry must be gone
  // before its memory is.
  static inline std::map<const void*, std::size_t> live;
  // Falls to false at the first release that is not zeroed and stays there until a test's SetUp
  // sets it again.
  static inline bool everyReleaseZeroed = true;

  static void* Allocate(std::size_t bytes) {
    void* block = ::operator new(bytes);
    live[block] = bytes;
    return block;
  }
  static void Release(void* block, std::size_t bytes) noexcept {
    const auto* first = static_cast<const unsigned char*>(block);
    // Must look at the bytes before the block is deleted. The &= keeps an earlier failure from
    // being hidden by a later good release.
    everyReleaseZeroed &= std::all_of(first, first + bytes, [](unsigned char b) { return b == 0; });
    live.erase(block);
    ::operator delete(block, bytes);
  }
};

using WatchedAllocator = WipingAllocator<wchar_t, WatchedHeap>;
using WatchedCredentials = BasicLogonCredentials<WatchedAllocator>;
using WatchedPassword = BasicStringSecured<WatchedAllocator>;

// A single matching character is enough, so even a partly overwritten password is found. That
// works only for secrets whose characters occur nowhere else in the scanned memory.
bool HoldsAnyOf(const void* bytes, std::size_t size, std::wstring_view characters) {
  const auto* first = static_cast<const unsigned char*>(bytes);
  for (std::size_t at = 0; at + sizeof(wchar_t) <= size; at += sizeof(wchar_t)) {
    wchar_t c;
    // Copied out, because the bytes need not hold a wchar_t object that could be read directly.
    std::memcpy(&c, first + at, sizeof c);
    if (characters.find(c) != std::wstring_view::npos) return true;
  }
  return false;
}

// Whether any character of the secret is left in the credentials object or
// in any block of the passwords' heap.
bool SecretLeft(const WatchedCredentials& credentials, std::wstring_view secret) {
  // A string may keep short text inside the object and long text on the heap, so both places are
  // searched.
  if (HoldsAnyOf(&credentials, sizeof credentials, secret)) return true;
  return std::any_of(WatchedHeap::live.begin(), WatchedHeap::live.end(), [&](const auto& block) {
    return HoldsAnyOf(block.first, block.second, secret);
  });
}

// Every text is a different single letter, which makes a mix-up of two fields visible in the
// bytes.
LogonAccount Account(bool local) {
  LogonAccount account;
  account.sid = L"S";
  account.isLocalAccount = local;
  account.displayName = L"N";
  account.domain = L"D";
  account.userName = L"u";
  return account;
}

template <typename Allocator = WipingAllocator<wchar_t>>
BasicLogonCredentials<Allocator> Credentials(const wchar_t* password) {
  BasicLogonCredentials<Allocator> credentials;
  // Assigns only the account part of the object and leaves the password alone.
  static_cast<LogonAccount&>(credentials) = Account(true);
  credentials.password = BasicStringSecured<Allocator>(password);
  return credentials;
}

// SID, flag, domain, user name, display name.
constexpr char kLocalAccountHex[] =
    "01 00 00 00 00 00 00 00 53 00  01"
    "  01 00 00 00 00 00 00 00 44 00  01 00 00 00 00 00 00 00 75 00"
    "  01 00 00 00 00 00 00 00 4E 00";
// Same as the local account but for the flag byte behind the SID, which is 00 instead of 01.
constexpr char kDomainAccountHex[] =
    "01 00 00 00 00 00 00 00 53 00  00"
    "  01 00 00 00 00 00 00 00 44 00  01 00 00 00 00 00 00 00 75 00"
    "  01 00 00 00 00 00 00 00 4E 00";
// The number of characters, 2, in eight bytes, then p and w as two bytes each, lowest byte first.
constexpr char kPasswordHex[] = "02 00 00 00 00 00 00 00 70 00 77 00";

template <typename Record>
std::vector<std::uint8_t> RecordBytes(const Record& record) {
  return WireBytesOf([&](WireBuffer buffer, std::uint64_t& cursor) {
    WireForm<Record>::Write(record, buffer, cursor);
  });
}

template <typename Record>
std::vector<std::uint8_t> ListBytes(const std::vector<Record>& list) {
  return WireBytesOf([&](WireBuffer buffer, std::uint64_t& cursor) {
    WriteList<Record>(list, buffer, cursor);
  });
}

std::vector<std::uint8_t> Concatenated(std::initializer_list<std::string_view> hexes) {
  std::vector<std::uint8_t> bytes;
  for (std::string_view hex : hexes) {
    const std::vector<std::uint8_t> part = Hex(hex);
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

TEST(LogonRecordsWireTest, AnAccountGoesOutInWireOrderWithItsFlagByte) {
  EXPECT_EQ(RecordBytes(Account(true)), Hex(kLocalAccountHex));
  EXPECT_EQ(RecordBytes(Account(false)), Hex(kDomainAccountHex));
}

TEST(LogonRecordsWireTest, CredentialsAddThePassword) {
  EXPECT_EQ(RecordBytes(Credentials(L"pw")), Concatenated({kLocalAccountHex, kPasswordHex}));
}

TEST(LogonRecordsWireTest, ListsAreACountAndTheRecords) {
  EXPECT_EQ(ListBytes(std::vector<LogonAccount>{Account(true), Account(false)}),
            Concatenated({"02 00 00 00 00 00 00 00", kLocalAccountHex, kDomainAccountHex}));
  EXPECT_EQ(ListBytes(std::vector<LogonCredentials>{Credentials(L"pw")}),
            Concatenated({"01 00 00 00 00 00 00 00", kLocalAccountHex, kPasswordHex}));
}

TEST(LogonRecordsWireTest, ListsReadBackAsSent) {
  const std::vector<LogonAccount> accounts{Account(false), Account(true)};
  // Starts with an entry in it, so the comparison also shows that reading replaces the old content
  // instead of adding to it.
  std::vector<LogonAccount> readAccounts{Account(true)};
  std::uint64_t cursor = 0;
  // The view points into a temporary vector, which lives until the end of this statement and so
  // outlasts the read.
  ReadList(WireView(ListBytes(accounts)), cursor, readAccounts);
  EXPECT_EQ(readAccounts, accounts);

  std::vector<std::uint8_t> bytes = ListBytes(std::vector<LogonCredentials>{
      Credentials(L"first"), Credentials(L"second")});
  // Three entries at first, two afterwards: the list must shrink as well as be overwritten.
  std::vector<LogonCredentials> readCredentials(3);
  cursor = 0;
  ReadList(WireBuffer(bytes), cursor, readCredentials);
  ASSERT_EQ(readCredentials.size(), 2u);
  EXPECT_EQ(readCredentials[0].password.text, L"first");
  EXPECT_EQ(readCredentials[1].password.text, L"second");
  EXPECT_EQ(static_cast<const LogonAccount&>(readCredentials[1]), Account(true));
  EXPECT_EQ(cursor, bytes.size());
}

TEST(LogonRecordsWireTest, ACountOfZeroEmptiesTheList) {
  std::vector<std::uint8_t> zero = Hex("00 00 00 00 00 00 00 00");
  std::vector<LogonAccount> accounts{Account(true)};
  std::vector<LogonCredentials> credentials(2);
  std::uint64_t cursor = 0;
  ReadList(WireView(zero), cursor, accounts);
  cursor = 0;
  ReadList(WireBuffer(zero), cursor, credentials);
  EXPECT_TRUE(accounts.empty());
  EXPECT_TRUE(credentials.empty());
}

TEST(LogonRecordsWireTest, ListCountsThatRunPastTheEndAreRefused) {
  // The count says two records, but only one follows.
  const std::vector<std::uint8_t> oneAccount =
      Concatenated({"02 00 00 00 00 00 00 00", kLocalAccountHex});
  // The largest count possible. Multiplied by a record size it would wrap, so it must be refused
  // without such a product being relied on or memory being reserved for it.
  const std::vector<std::uint8_t> allOnes =
      Concatenated({"FF FF FF FF FF FF FF FF", kLocalAccountHex});
  for (const auto& bytes : {oneAccount, allOnes}) {
    std::vector<LogonAccount> accounts{Account(false)};
    std::uint64_t cursor = 0;
    EXPECT_THROW(ReadList(WireView(bytes), cursor, accounts), IPCUnexpectedDataException);
    // The caller's list is left as it was, even though the first record of oneAccount could be
    // read.
    EXPECT_EQ(accounts, std::vector<LogonAccount>{Account(false)});
  }
}

TEST(LogonRecordsWireTest, ReadingCredentialsWipesThePasswordFromTheBuffer) {
  const std::vector<std::uint8_t> record = RecordBytes(Credentials(L"pw"));
  // Four guard bytes before and after the record show whether the wipe reaches beyond the
  // password.
  std::vector<std::uint8_t> buffer(4, 0xEE);
  buffer.insert(buffer.end(), record.begin(), record.end());
  buffer.insert(buffer.end(), 4, 0xEE);
  const std::vector<std::uint8_t> before = buffer;

  LogonCredentials read;
  std::uint64_t cursor = 4;
  WireForm<LogonCredentials>::Read(buffer, cursor, read);

  EXPECT_EQ(read.password.text, L"pw");
  EXPECT_EQ(cursor, 4 + record.size());
  // The account takes 10 + 1 + 3 * 10 = 41 bytes and the password 12, so the record has 53 and the
  // password starts at 4 + 53 - 12 = 45. Bytes 45 to 56 must be zero, the count included, since
  // the length of a password also tells something about it.
  const std::size_t passwordAt = 4 + record.size() - Hex(kPasswordHex).size();
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const bool password = i >= passwordAt && i < 4 + record.size();
    EXPECT_EQ(buffer[i], password ? 0 : before[i]) << "at " << i;
  }
}

// Characters that nothing else in the objects under test looks like.
constexpr wchar_t kLongPassword[] = L"\u2460\u2461\u2462\u2463\u2464\u2465\u2466\u2467\u2468\u2469";

class PasswordMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { WatchedHeap::everyReleaseZeroed = true; }
  // Runs after the test body has returned, so the releases made by its local objects are covered
  // too.
  void TearDown() override { EXPECT_TRUE(WatchedHeap::everyReleaseZeroed); }
};

TEST_F(PasswordMemoryTest, AShortPasswordAssignedOverALongOneLeavesNothingOfIt) {
  WatchedCredentials target = Credentials<WatchedAllocator>(kLongPassword);
  const WatchedCredentials source = Credentials<WatchedAllocator>(L"z");
  // Makes sure that the search finds the password while it is there. Without this the check at the
  // end could pass for a search that finds nothing.
  ASSERT_TRUE(SecretLeft(target, kLongPassword));

  // The critical case: a string that takes a shorter text usually keeps its buffer, and the
  // characters behind the new end would remain.
  target = source;

  EXPECT_EQ(target.password.text, L"z");
  EXPECT_FALSE(SecretLeft(target, kLongPassword));
}

TEST_F(PasswordMemoryTest, ReadingCredentialsLeavesNothingOfTheOldPassword) {
  WatchedCredentials target = Credentials<WatchedAllocator>(kLongPassword);
  // Written with the ordinary allocator, so the only watched password is the one in target.
  std::vector<std::uint8_t> bytes = RecordBytes(Credentials(L"pw"));

  std::uint64_t cursor = 0;
  WireForm<WatchedCredentials>::Read(bytes, cursor, target);

  EXPECT_EQ(target.password.text, L"pw");
  EXPECT_FALSE(SecretLeft(target, kLongPassword));
}

TEST_F(PasswordMemoryTest, SelfAssignmentKeepsThePassword) {
  WatchedCredentials credentials = Credentials<WatchedAllocator>(kLongPassword);
  const WatchedCredentials& same = credentials;

  // Source and target are one object, so an assignment that wipes the old password before copying
  // would lose it here.
  credentials = same;

  EXPECT_EQ(credentials.password.text, kLongPassword);
  EXPECT_EQ(static_cast<const LogonAccount&>(credentials), Account(true));
}

TEST_F(PasswordMemoryTest, DestroyedCredentialsReleaseTheirPasswordZeroed) {
  { const WatchedCredentials credentials = Credentials<WatchedAllocator>(kLongPassword); }
  // The braces above end the object's life first. An empty map means that its block was returned,
  // and TearDown checks that it was zeroed.
  EXPECT_TRUE(WatchedHeap::live.empty());
}

}  // namespace
