// Hive files written byte by byte: keys with many names read whole and
// found by name, a name that comes twice in one key (in any case) or holds a
// NUL makes the hive damaged, and names an earlier writer made alike are
// left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/WinError.h"
#include "platform/WinRegistry.h"
#include "registry/HiveBytes.h"
#include "support/ScopedPlatformRoot.h"
#include "support/SharedData.h"

namespace {

using registrytest::HiveBytes;
using registrytest::Numbered;
using namespace std::string_literals;

// The names here are of the Basic Multilingual Plane: one unit each way.
std::wstring Wide(const std::u16string& name) { return std::wstring(name.begin(), name.end()); }
std::u16string Utf16(const std::wstring& name) { return std::u16string(name.begin(), name.end()); }

// The upper case of the letters the names here hold.
std::wstring Upper(std::wstring name) {
  for (wchar_t& c : name) {
    if ((c >= L'a' && c <= L'z') || (c >= L'\u00E0' && c <= L'\u00FE' && c != L'\u00F7')) c -= 32;
  }
  return name;
}

// The names of a key's sub-keys, in the order they enumerate.
std::vector<std::wstring> SubkeyNames(HKEY key) {
  std::vector<std::wstring> names;
  WCHAR name[64];
  DWORD length = 64;
  for (DWORD i = 0; RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
       ++i, length = 64) {
    names.emplace_back(name, length);
  }
  return names;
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

// An earlier writer stored what UTF-16 cannot hold (a lone surrogate, a
// value past U+10FFFF) as U+FFFD, so that two names differing only there
// became one name twice. Those names are left out, values or sub-keys, as
// neither can be told from the other; a name that met no other reads as it
// was stored, and the rest of the hive reads and takes changes as before.
TEST_F(HiveReadingTest, NamesAnEarlierWriterMadeAlikeAreLeftOutAndTheRestReads) {
  WriteUserHive(HiveBytes()
                    .Key(u"").Count(4).Value(u"a\uFFFD", 1).Value(u"Kept", 2).Value(u"A\uFFFD", 3)
                    .Value(u"b\uFFFD", 4)
                    .Count(3).EmptySubkey(u"k\uFFFD").EmptySubkey(u"Software")
                    .Key(u"K\uFFFD").Count(1).Value(u"x", 5).Count(0)
                    .Bytes());
  const auto valueNames = [] {
    std::vector<std::wstring> names;
    WCHAR name[64];
    DWORD length = 64;
    for (DWORD i = 0; RegEnumValueW(HKEY_CURRENT_USER, i, name, &length, nullptr, nullptr, nullptr, nullptr) ==
                      ERROR_SUCCESS;
         ++i, length = 64) {
      names.emplace_back(name, length);
    }
    return names;
  };
  EXPECT_EQ(valueNames(), (std::vector<std::wstring>{L"Kept", L"b\uFFFD"}));
  EXPECT_EQ(SubkeyNames(HKEY_CURRENT_USER), std::vector<std::wstring>{L"Software"});
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, L"a\uFFFD", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"k\uFFFD", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

  const DWORD data = 6;
  ASSERT_EQ(RegSetValueExW(HKEY_CURRENT_USER, L"Written", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(valueNames(), (std::vector<std::wstring>{L"Kept", L"b\uFFFD", L"Written"}));
  DWORD kept = 0;
  size = sizeof(kept);
  ASSERT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, L"kept", nullptr, nullptr, reinterpret_cast<BYTE*>(&kept), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(kept, 2u);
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

TEST_F(HiveReadingTest, ANameHoldingANulMakesTheHiveDamaged) {
  // Such a name would be listed up to its NUL and never found by that.
  struct Case {
    const char* what;
    HiveBytes hive;
  };
  const Case cases[] = {
      {"value", HiveBytes().Key(u"").Count(1).Value(u"Log\0Level"s, 1).Count(0)},
      {"value ending in NUL", HiveBytes().Key(u"").Count(1).Value(u"Level\0"s, 1).Count(0)},
      {"sub-key", HiveBytes().Key(u"").Count(0).Count(1).EmptySubkey(u"Soft\0ware"s)},
      {"deeper value",
       HiveBytes().Key(u"").Count(0).Count(1).Key(u"Outer").Count(1).Value(u"\0"s, 1).Count(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteUserHive(c.hive.Bytes());
    DWORD values = 0, subkeys = 0;
    EXPECT_EQ(CountRoot(values, subkeys), ERROR_BADDB);
  }
}

TEST_F(HiveReadingTest, SubkeysEnumerateByTheirUpperCase) {
  // Upper case, as Windows compares registry names: "_" (0x5F) comes after
  // the capitals, and a folding to lower case would put it first.
  // A name before the longer names it begins: "a", "A1", "a10".
  const std::u16string stored[] = {u"gamma", u"a10", u"Beta", u"A1", u"alpha", u"_x",
                                   u"\u00E4pfel", u"a", u"\u00D6lfeld"};
  const std::vector<std::wstring> expected = {L"a",    L"A1", L"a10",        L"alpha",       L"Beta",
                                              L"gamma", L"_x", L"\u00E4pfel", L"\u00D6lfeld"};
  HiveBytes hive;
  hive.Key(u"").Count(0).Count(1).Key(u"Read").Count(0).Count(static_cast<std::uint32_t>(std::size(stored)));
  for (const std::u16string& name : stored) hive.EmptySubkey(name);
  WriteUserHive(hive.Bytes());
  for (const std::u16string& name : stored) {
    HKEY created = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (L"Created\\" + Wide(name)).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &created, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(created);
  }

  for (const wchar_t* parent : {L"Read", L"Created"}) {
    SCOPED_TRACE(testing::Message() << "sub-keys " << (parent == std::wstring(L"Read") ? "read" : "created"));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, parent, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(key), expected);
    RegCloseKey(key);
  }
}

// Keys of a few to many names, each name stored in lower case and asked for
// in upper case; values listed in the order they were set, then some
// removed, set again and added, which moves the places of the others.
TEST_F(HiveReadingTest, EveryNameIsFoundInAnyCaseOverSizes) {
  const auto valueName = [](std::uint32_t i) { return Wide(Numbered(u"wert", i)) + L"\u00E4"; };
  const auto subkeyName = [](std::uint32_t i) { return Wide(Numbered(u"zweig", i)) + L"\u00F6"; };
  for (const std::uint32_t size : {1u, 2u, 3u, 5u, 64u, 1000u}) {
    SCOPED_TRACE(testing::Message() << size << " names");
    // Stored in a scrambled order: 7 has no factor in common with a size.
    std::vector<std::pair<std::wstring, DWORD>> values;
    HiveBytes hive;
    hive.Key(u"").Count(0).Count(1).Key(u"Key").Count(size);
    for (std::uint32_t i = 0; i < size; ++i) {
      values.emplace_back(valueName(i * 7 % size), i * 7 % size);
      hive.Value(Utf16(values.back().first), values.back().second);
    }
    hive.Count(size);
    for (std::uint32_t i = 0; i < size; ++i) hive.EmptySubkey(Utf16(subkeyName(i * 7 % size)));
    WriteUserHive(hive.Bytes());
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"KEY", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);

    const auto expectValues = [&](const char* when) {
      SCOPED_TRACE(when);
      WCHAR name[32];
      DWORD index = 0, length = 32;
      for (; RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
           ++index, length = 32) {
        ASSERT_LT(index, values.size());
        EXPECT_EQ(std::wstring(name, length), values[index].first);
      }
      EXPECT_EQ(index, values.size());
      for (const auto& [stored, expected] : values) {
        DWORD data = 0, dataSize = sizeof(data);
        ASSERT_EQ(RegQueryValueExW(key, Upper(stored).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&data),
                                   &dataSize),
                  ERROR_SUCCESS);
        EXPECT_EQ(data, expected);
      }
      // Names beside those there: before the first, between two, after the last.
      for (const std::wstring& missing : {L""s, L"WERT0"s, Upper(valueName(0)) + L"0", Upper(valueName(size))}) {
        DWORD dataSize = 0;
        EXPECT_EQ(RegQueryValueExW(key, missing.c_str(), nullptr, nullptr, nullptr, &dataSize), ERROR_FILE_NOT_FOUND);
      }
    };
    expectValues("as read");

    std::vector<std::wstring> subkeys;
    for (std::uint32_t i = 0; i < size; ++i) subkeys.push_back(subkeyName(i));
    std::sort(subkeys.begin(), subkeys.end(),
              [&](const std::wstring& a, const std::wstring& b) { return Upper(a) < Upper(b); });
    EXPECT_EQ(SubkeyNames(key), subkeys);
    for (const std::wstring& subkey : subkeys) {
      HKEY opened = nullptr;
      ASSERT_EQ(RegOpenKeyExW(key, Upper(subkey).c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
      RegCloseKey(opened);
    }
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExW(key, L"ZWEIG", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);

    // The last, a middle and the first value go; one is set again in
    // another case; two new names come, one before and one after the rest.
    for (const std::size_t place : {values.size() - 1, values.size() / 2, std::size_t{0}}) {
      if (place >= values.size()) continue;
      ASSERT_EQ(RegDeleteValueW(key, Upper(values[place].first).c_str()), ERROR_SUCCESS);
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(place));
    }
    const auto set = [&](const std::wstring& name, DWORD data) {
      ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), 4),
                ERROR_SUCCESS);
      for (auto& [stored, held] : values) {
        if (Upper(stored) == Upper(name)) return void(held = data);
      }
      values.emplace_back(name, data);
    };
    if (!values.empty()) set(Upper(values.back().first), 4242);
    set(L"a", 1);
    set(L"\u00F6", 2);
    expectValues("changed");
    RegCloseKey(key);
  }
}

}  // namespace
