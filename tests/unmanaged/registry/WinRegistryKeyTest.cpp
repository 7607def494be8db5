/*
 * Checks how registry values are read as text and as booleans, how they are written, and which
 * exception each failure gives. Presets put raw bytes of a chosen type under one value path,
 * bypassing the wrapper, and the tests then read them through WinRegistry::GetValue or directly
 * through a WinRegistryKey. Writes go the other way and are checked by type, size and content.
 * Missing keys and values are ordinary results unless the caller says that they must exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "unmanaged/WrapperFailureTest.h"
#include "support/RegistryPreset.h"
#include "unmanaged/registry/WinRegistry.h"
#include "unmanaged/registry/WinRegistryKey.h"
#include "unmanaged/text/TextConversions.h"

namespace {

using namespace zandrel;

const std::wstring kKeyPath = L"HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra";
// GetValue splits this at the last separator, into the key path above and the value name Setting
// that the WinRegistryKey calls use.
const std::wstring kValuePath = kKeyPath + L"\\Setting";

class WinRegistryKeyTest : public testsupport::WrapperFailureTest {
 protected:
  // Stores the bytes exactly as given, with no terminator added, so malformed sizes can be preset
  // too.
  static void Preset(DWORD type, const std::vector<BYTE>& data) {
    testsupport::PresetRegistryValue(kValuePath, type, data.data(),
                                     static_cast<DWORD>(data.size()));
  }
  static void Preset(const std::wstring& text, DWORD type = REG_SZ) {
    // The size is in bytes and includes the terminating zero: a text of one character is stored as
    // two. It comes from size(), not from a search for the end, so zeros inside the text are
    // stored as well.
    testsupport::PresetRegistryValue(kValuePath, type, text.c_str(),
                                     static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }
  // The default is a text that the tests do not store, so a missing value can be told from an
  // empty one.
  static std::wstring ReadText() {
    return WinRegistry::GetValue<std::wstring>(kValuePath, L"default");
  }
};

// The value's bytes, then zeros up to `size`.
std::vector<BYTE> LittleEndian(std::uint64_t value, std::size_t size) {
  // LittleEndian(1, 9) gives a 1 and eight zeros. The bound of 8 in the loop is needed because
  // shifting a 64-bit value by 64 bits or more is undefined.
  std::vector<BYTE> bytes(size);
  for (std::size_t i = 0; i < size && i < 8; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
  return bytes;
}

TEST_F(WinRegistryKeyTest, IntegersReadAsUnsignedDecimalTextAndAsTrueWhenNotZero) {
  // The last row has its low 32 bits all zero, so it reads as true only if the whole 64-bit value
  // is tested. The all-ones rows would read as -1 if the integers were taken as signed.
  const struct {
    DWORD type;
    std::vector<BYTE> data;
    const wchar_t* text;
    bool value;
  } cases[] = {
      {REG_DWORD, LittleEndian(1, 4), L"1", true},
      {REG_DWORD, LittleEndian(0, 4), L"0", false},
      {REG_DWORD, LittleEndian(0xFFFFFFFF, 4), L"4294967295", true},
      {REG_QWORD, LittleEndian(~std::uint64_t{0}, 8), L"18446744073709551615", true},
      {REG_QWORD, LittleEndian(std::uint64_t{1} << 32, 8), L"4294967296", true},
  };
  for (const auto& c : cases) {
    Preset(c.type, c.data);
    EXPECT_EQ(ReadText(), c.text);
    EXPECT_EQ(WinRegistry::GetValue<bool>(kValuePath), c.value) << testing::PrintToString(c.text);
  }
}

TEST_F(WinRegistryKeyTest, BooleanTexts) {
  // Leading white space is skipped, then the word true or false decides by its prefix alone,
  // whatever follows: "falsehood" is false. Otherwise the text is read as a signed decimal number
  // and is true when not zero. The length of the number doesn't matter: 98765432109876543210 is
  // beyond 64 bits and still reads as true.
  const struct {
    const wchar_t* text;
    bool value;
  } cases[] = {
      {L"true", true},
      {L" false", false},
      {L"1", true},
      {L"0", false},
      {L"17", true},
      {L"\t\r\n true to the end", true},
      {L"falsehood", false},
      {L"-3", true},
      {L"+0", false},
      {L"00000000000000000000000000", false},
      {L"98765432109876543210", true},
  };
  for (const auto& c : cases) {
    Preset(c.text);
    EXPECT_EQ(WinRegistry::GetValue<bool>(kValuePath), c.value) << testing::PrintToString(c.text);
  }
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(WinRegistryKeyTest, OtherBooleanTextsAreOfTheWrongFormat) {
  // The words are matched in lower case and in full, so "TRUE" and "tru" both fail. A sign without
  // a digit, blanks and an empty text are errors too, not false.
  for (const std::wstring text : {L"TRUE", L"yes", L"", L"  ", L"-", L"tru"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    Preset(text);
    ExpectFailure(
        [] { WinRegistry::GetValue<bool>(kValuePath); },
        {"zandrel::WinRegistryKey::GetValueI", "WinRegistryKey.cpp", "WrongFormatException",
         "MsgId = Exception::WindowsRegistryValueWrongFormat, ${ValueName} = "
         "HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\Setting, ${Value} = " +
             ToNarrow(text) + ", ${Format} = bool",
         3});
  }
}

TEST_F(WinRegistryKeyTest, OtherTypesAndLongerIntegersAreOfTheWrongType) {
  // Eight bytes is the longest integer that these tests read, so a REG_DWORD of nine is refused by
  // its size although its type is right. The message carries the word WrongType in place of the
  // data.
  const struct {
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {REG_EXPAND_SZ, {'%', 0, 0, 0, 0, 0, 0, 0}},
      {REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {REG_BINARY, {1, 2, 3}},
      {REG_DWORD, LittleEndian(1, 9)},
  };
  const std::string valueName =
      "${ValueName} = HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\Setting, ${Value} = WrongType";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Preset(c.type, c.data);
    ExpectFailure(
        ReadText,
        {"zandrel::WinRegistryKey::GetValue", "WinRegistryKey.cpp", "WrongFormatException",
         "MsgId = Exception::WindowsRegistryValueWrongFormat, " + valueName +
             ", ${Format} = std::wstring",
         3});
    // The same value fails in a different function when read as a boolean, and the message then
    // names bool as the expected format.
    ExpectFailure(
        [] { WinRegistry::GetValue<bool>(kValuePath); },
        {"zandrel::WinRegistryKey::GetValueI", "WinRegistryKey.cpp", "WrongFormatException",
         "MsgId = Exception::WindowsRegistryValueWrongFormat, " + valueName + ", ${Format} = bool",
         3});
  }
}

TEST_F(WinRegistryKeyTest, MissingKeysAndValuesReadAsTheDefaultAndAreNotCreated) {
  EXPECT_EQ(ReadText(), L"default");
  EXPECT_FALSE(WinRegistry::GetValue<bool>(kValuePath));

  // Constructing a key for reading doesn't throw when the key is missing; the absence shows in
  // OpenIfNot. Its false result also proves that the two reads above did not create the key.
  WinRegistryKey key(kKeyPath, KEY_READ);
  EXPECT_FALSE(key.OpenIfNot(false));
  DWORD type = 0;
  DWORD size = 0;
  EXPECT_FALSE(key.GetValueInfo(L"Setting", type, size, false));

  Preset(L"on the key");  // the key exists now, the value read below does not
  EXPECT_EQ(WinRegistry::GetValue<std::wstring>(kKeyPath + L"\\Other", L"default"), L"default");
  EXPECT_FALSE(WinRegistry::GetValue<bool>(kKeyPath + L"\\Other"));
  EXPECT_TRUE(log_.Records().empty());
}

TEST_F(WinRegistryKeyTest, APathEndingInTheSeparatorNamesTheDefaultValue) {
  testsupport::PresetRegistryValue(kKeyPath + L"\\", std::wstring(L"the default"));
  EXPECT_EQ(WinRegistry::GetValue<std::wstring>(kKeyPath + L"\\", L""), L"the default");
}

TEST_F(WinRegistryKeyTest, TextsKeepTheirFullLength) {
  // The lengths 255 and 256 would expose a read that stops at 255 characters, and the last text
  // has characters outside ASCII and one beyond the 16-bit range.
  const std::wstring texts[] = {L"", L"x", std::wstring(255, L'a'), std::wstring(256, L'b'),
                                L"Z\u00FCrich \u00E9t\u00E9 \u4E2D\u6587 \U0001F600"};
  for (const std::wstring& text : texts) {
    SCOPED_TRACE(text.size());
    WinRegistryKey(kKeyPath, KEY_WRITE).SetValue(L"Setting", text);

    WinRegistryKey key(kKeyPath, KEY_READ);
    DWORD type = REG_NONE;
    DWORD size = 0;
    ASSERT_TRUE(key.GetValueInfo(L"Setting", type, size, true));
    EXPECT_EQ(type, REG_SZ);
    // The text and two zero characters after it.
    EXPECT_EQ(size, (text.size() + 2) * sizeof(WCHAR));
    // The comparison covers the length too, so the zeros stored after the text must not end up in
    // the string.
    std::wstring read;
    EXPECT_TRUE(key.GetValue(L"Setting", read, L"default"));
    EXPECT_EQ(read, text);
  }
}

TEST_F(WinRegistryKeyTest, TheTextEndsAtItsFirstZeroCharacterOrItsEnd) {
  // The length 12 is given because the constructor would otherwise stop at the inner zero: 5
  // characters, the zero and 6 more.
  Preset(std::wstring(L"first\0second", 12));
  EXPECT_EQ(ReadText(), L"first");

  // Stored without its zero.
  const std::wstring unterminated = L"open";
  testsupport::PresetRegistryValue(kValuePath, REG_SZ, unterminated.data(),
                                   static_cast<DWORD>(unterminated.size() * sizeof(WCHAR)));
  EXPECT_EQ(ReadText(), L"open");
}

TEST_F(WinRegistryKeyTest, WritingABooleanCreatesTheKeyAndReplacesAnyTypeByText) {
  WinRegistry::SetValue<bool>(kValuePath, false);
  EXPECT_EQ(ReadText(), L"false");

  // A zero integer would read as false, so the true read at the end can only come from the new
  // text value.
  Preset(REG_DWORD, LittleEndian(0, 4));
  WinRegistry::SetValue<bool>(kValuePath, true);
  WinRegistryKey key(kKeyPath, KEY_READ);
  DWORD type = REG_NONE;
  DWORD size = 0;
  ASSERT_TRUE(key.GetValueInfo(L"Setting", type, size, true));
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(ReadText(), L"true");
  EXPECT_TRUE(WinRegistry::GetValue<bool>(kValuePath));
}

TEST_F(WinRegistryKeyTest, RawReadsFillTheCallersBuffer) {
  Preset(REG_BINARY, {1, 2, 3});
  WinRegistryKey key(kKeyPath, KEY_READ);
  // Three bytes are stored and the buffer has four; the last 9 must survive, which shows that
  // nothing is written past the stored data.
  BYTE buffer[4] = {9, 9, 9, 9};
  ASSERT_TRUE(key.GetValue(L"Setting", sizeof(buffer), buffer, true));
  EXPECT_EQ(std::vector<BYTE>(buffer, buffer + 4), (std::vector<BYTE>{1, 2, 3, 9}));
  EXPECT_FALSE(key.GetValue(L"Missing", sizeof(buffer), buffer, false));
}

TEST_F(WinRegistryKeyTest, FailuresOfTheKey) {
  // The row with the two-byte buffer relies on these three bytes. The preset also creates the key,
  // so the rows that open kKeyPath fail later, at the value.
  Preset(REG_BINARY, {1, 2, 3});
  const std::string setting = "HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\Setting";
  const std::string missingKey = "HKEY_CURRENT_USER\\SOFTWARE\\Missing";
  // Each row gives a description, an action and the failure expected from it. The roots without a
  // hive show that KEY_READ goes through RegOpenKeyEx and KEY_WRITE through RegCreateKeyEx, both
  // in the constructor. The last two rows show that SetValue deletes the old value before it
  // writes: a key opened for reading is refused at RegDeleteValue, while a name of 16384
  // characters, one over the registry's limit, gets as far as RegSetValueEx.
  ExpectFailures({
      {"a missing key that must exist",
       [] { WinRegistryKey(L"HKEY_CURRENT_USER\\SOFTWARE\\Missing", KEY_READ).OpenIfNot(true); },
       {"zandrel::WinRegistryKey::OpenIfNot", "WinRegistryKey.cpp", "ObjectNotFoundException",
        "MsgId = Exception::WindowsRegistryKeyNotFound, ${NotFoundObject} = " + missingKey, 2}},
      {"writing to a missing key opened for reading",
       [] {
         // The constructor accepts the missing key because it was asked for reading; SetValue then
         // needs it open and insists that it exists. It does not create the key.
         WinRegistryKey(L"HKEY_CURRENT_USER\\SOFTWARE\\Missing", KEY_READ).SetValue(L"x", L"y");
       },
       {"zandrel::WinRegistryKey::OpenIfNot", "WinRegistryKey.cpp", "ObjectNotFoundException",
        "MsgId = Exception::WindowsRegistryKeyNotFound, ${NotFoundObject} = " + missingKey, 3}},
      {"a root without a hive, opened",
       [] { WinRegistryKey(L"HKEY_CLASSES_ROOT\\.set", KEY_READ); },
       {"zandrel::WinRegistryKey::OpenIfNot", "WinRegistryKey.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::6, ${ErrorCode} = 6, ${Function} = RegOpenKeyEx, "
        "${ErrorDescription} = The handle is invalid.\r\n",
        3}},
      {"a root without a hive, created",
       [] { WinRegistryKey(L"HKEY_CURRENT_CONFIG\\System", KEY_WRITE); },
       {"zandrel::WinRegistryKey::OpenIfNot", "WinRegistryKey.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::6, ${ErrorCode} = 6, ${Function} = RegCreateKeyEx, "
        "${ErrorDescription} = The handle is invalid.\r\n",
        3}},
      {"a missing value that must exist",
       [] {
         DWORD type = 0;
         DWORD size = 0;
         // The last argument turns a missing value into an exception; with false the call just
         // returns false.
         WinRegistryKey(kKeyPath, KEY_READ).GetValueInfo(L"Missing", type, size, true);
       },
       {"zandrel::WinRegistryKey::GetValueInfo", "WinRegistryKey.cpp", "ObjectNotFoundException",
        "MsgId = Exception::WindowsRegistryValueNotFound, ${NotFoundObject} = "
        "HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\Missing",
        2}},
      {"querying a key opened for writing only",
       [] {
         DWORD type = 0;
         DWORD size = 0;
         // Passing false excuses a missing value, not a refused query: the value exists, but
         // KEY_WRITE gives no right to read it.
         WinRegistryKey(kKeyPath, KEY_WRITE).GetValueInfo(L"Setting", type, size, false);
       },
       {"zandrel::WinRegistryKey::GetValueInfo", "WinRegistryKey.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::5, ${ErrorCode} = 5, ${Function} = RegOpenKeyEx, "
        "${ErrorDescription} = Access is denied.\r\n",
        2}},
      {"a raw read into a buffer too small",
       [] {
         // Two bytes cannot take the three stored ones. The call throws instead of returning part
         // of the data, even though its last argument is false.
         BYTE buffer[2];
         WinRegistryKey(kKeyPath, KEY_READ).GetValue(L"Setting", sizeof(buffer), buffer, false);
       },
       {"zandrel::WinRegistryKey::GetValue", "WinRegistryKey.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::234, ${ErrorCode} = 234, ${Function} = RegOpenKeyEx, "
        "${ErrorDescription} = More data is available.\r\n",
        2}},
      {"a raw read of a missing value that must exist",
       [] {
         BYTE buffer[2];
         WinRegistryKey(kKeyPath, KEY_READ).GetValue(L"Missing", sizeof(buffer), buffer, true);
       },
       {"zandrel::WinRegistryKey::GetValue", "WinRegistryKey.cpp", "ObjectNotFoundException",
        "MsgId = Exception::WindowsRegistryValueNotFound, ${NotFoundObject} = "
        "HKEY_CURRENT_USER\\SOFTWARE\\zandrel\\Glimra\\Missing",
        2}},
      {"writing through a key opened for reading",
       [] { WinRegistryKey(kKeyPath, KEY_READ).SetValue(L"Setting", L"x"); },
       {"zandrel::WinRegistryKey::SetValue", "WinRegistryKey.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::5, ${ErrorCode} = 5, ${Function} = RegDeleteValue, "
        "${ErrorDescription} = Access is denied.\r\n",
        2}},
      {"writing a value name longer than the registry allows",
       [] { WinRegistryKey(kKeyPath, KEY_WRITE).SetValue(std::wstring(16384, L'n'), L"x"); },
       {"zandrel::WinRegistryKey::SetValue", "WinRegistryKey.cpp", "WinAPIException",
        "MsgId = Exception::Win32APIError::87, ${ErrorCode} = 87, ${Function} = RegSetValueEx, "
        "${ErrorDescription} = The parameter is incorrect.\r\n",
        2}},
  });
}

}  // namespace
