// Hive files written byte by byte: keys with many names read whole, and a
// name that comes twice in one key (in any case) makes the hive damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "support/ScopedPlatformRoot.h"
#include "support/SharedData.h"

namespace {

// The stored form of a hive, written as the registry reads it.
class HiveBytes {
 public:
  HiveBytes() { bytes_ = {'G', 'R', 'H', '1'}; }

  // A key's name and last write; its values and sub-keys follow.
  HiveBytes& Key(const std::u16string& name) {
    Name(name);
    U32(0);
    return U32(0);  // the last write's two halves
  }
  HiveBytes& Count(std::uint32_t count) { return U32(count); }
  // A REG_DWORD value.
  HiveBytes& Value(const std::u16string& name, std::uint32_t data) {
    Name(name);
    U32(REG_DWORD);
    U32(sizeof(data));
    return U32(data);
  }
  // A sub-key with neither values nor sub-keys.
  HiveBytes& EmptySubkey(const std::u16string& name) { return Key(name).Count(0).Count(0); }

  const std::string& Bytes() const { return bytes_; }

 private:
  HiveBytes& U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(value >> shift));
    return *this;
  }
  void Name(const std::u16string& name) {
    U32(static_cast<std::uint32_t>(name.size()));
    for (const char16_t unit : name) {
      bytes_.push_back(static_cast<char>(unit & 0xFF));
      bytes_.push_back(static_cast<char>(unit >> 8));
    }
  }

  std::string bytes_;
};

std::u16string Numbered(const char16_t* prefix, std::uint32_t number) {
  std::u16string name = prefix;
  for (const char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
  return name;
}

class HiveReadingTest : public testing::Test {
 protected:
  // Puts the bytes where the current user's hive is read from.
  void WriteUserHive(const std::string& bytes) {
    const std::filesystem::path folder = std::filesystem::path(root_.Path()) / "registry";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "HKCU.hive", std::ios::binary | std::ios::trunc) << bytes;
  }

  // The values and sub-keys of the hive's root, or the failure to read them.
  LSTATUS CountRoot(DWORD& values, DWORD& subkeys) {
    values = subkeys = 0;
    WCHAR name[64];
    for (;; ++values) {
      DWORD length = 64;
      const LSTATUS status = RegEnumValueW(HKEY_CURRENT_USER, values, name, &length, nullptr, nullptr,
                                           nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) return status;
    }
    for (;; ++subkeys) {
      DWORD length = 64;
      const LSTATUS status =
          RegEnumKeyExW(HKEY_CURRENT_USER, subkeys, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) break;
      if (status != ERROR_SUCCESS) return status;
    }
    return ERROR_SUCCESS;
  }

  testsupport::ScopedPlatformRoot root_;
};

TEST_F(HiveReadingTest, AKeyOfManyNamesReadsWholeWithItsSubkeysInOrder) {
  constexpr std::uint32_t kNames = 20000;
  HiveBytes hive;
  hive.Key(u"").Count(kNames);
  for (std::uint32_t i = 0; i < kNames; ++i) hive.Value(Numbered(u"Value", i), i);
  // Sub-keys stored in reverse order come back in the registry's order.
  hive.Count(kNames);
  for (std::uint32_t i = kNames; i-- > 0;) hive.EmptySubkey(Numbered(u"Key", i));
  WriteUserHive(hive.Bytes());

  DWORD values = 0, subkeys = 0;
  ASSERT_EQ(CountRoot(values, subkeys), ERROR_SUCCESS);
  EXPECT_EQ(values, kNames);
  EXPECT_EQ(subkeys, kNames);
  WCHAR first[16], last[16];
  DWORD firstLength = 16, lastLength = 16;
  ASSERT_EQ(RegEnumKeyExW(HKEY_CURRENT_USER, 0, first, &firstLength, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegEnumKeyExW(HKEY_CURRENT_USER, kNames - 1, last, &lastLength, nullptr, nullptr, nullptr,
                          nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(first), L"Key0");
  EXPECT_EQ(std::wstring(last), L"Key9999");
  DWORD data = 0, size = sizeof(data);
  ASSERT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, L"VALUE12345", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&data), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(data, 12345u);
}

TEST_F(HiveReadingTest, ANameTwiceInOneKeyMakesTheHiveDamaged) {
  struct Case {
    const char* what;
    HiveBytes hive;
  };
  const Case cases[] = {
      {"values", HiveBytes().Key(u"").Count(3).Value(u"Alpha", 1).Value(u"Beta", 2).Value(u"ALPHA", 3).Count(0)},
      {"sub-keys", HiveBytes().Key(u"").Count(0).Count(3).EmptySubkey(u"Ärger").EmptySubkey(u"Beta")
                       .EmptySubkey(u"äRGER")},
      {"deeper sub-keys",
       HiveBytes().Key(u"").Count(0).Count(1).Key(u"Outer").Count(2).Value(u"x", 1).Value(u"X", 2).Count(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteUserHive(c.hive.Bytes());
    DWORD values = 0, subkeys = 0;
    EXPECT_EQ(CountRoot(values, subkeys), ERROR_BADDB);
  }
  // The same names apart in two keys are no duplicates.
  WriteUserHive(HiveBytes().Key(u"").Count(1).Value(u"x", 1).Count(1).Key(u"Inner").Count(1).Value(u"X", 2)
                    .Count(0).Bytes());
  DWORD values = 0, subkeys = 0;
  EXPECT_EQ(CountRoot(values, subkeys), ERROR_SUCCESS);
  EXPECT_EQ(values, 1u);
  EXPECT_EQ(subkeys, 1u);
}

TEST_F(HiveReadingTest, TheHostileHiveOfManyValuesReadsWhole) {
  constexpr char kHive[] = "hostile/hive-4600-values-64k.hive";
  SKIP_WITHOUT_SHARED_DATA(kHive);
  std::ifstream in(testsupport::SharedDataPath(kHive), std::ios::binary);
  WriteUserHive(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  DWORD values = 0, subkeys = 0;
  ASSERT_EQ(CountRoot(values, subkeys), ERROR_SUCCESS);
  EXPECT_EQ(values, 4600u);
}

}  // namespace
