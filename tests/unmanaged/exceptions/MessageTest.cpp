/*
 * Checks Message, a name with a list of named text values, and the ValueMap helpers. Setters take
 * wide text, narrow text or numbers and store wide text. Values can be read by place, in the order
 * their names were first set, or by name as narrow text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unmanaged/exceptions/Message.h"

namespace {

using zandrel::Message;

TEST(MessageTest, ANameSetAgainKeepsItsFirstPlaceAndTakesTheNewValue) {
  Message message(L"LogonInfo_FaceNotVerifiedForMgrLogon");
  message.SetValue(L"A", L"first");
  message.SetValue(L"B", 2);
  message.SetValue(L"A", std::string("second"));

  EXPECT_EQ(message.ValueNames(), (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_EQ(message.GetValueAt(0), L"second");
  EXPECT_EQ(message.GetValue(L"A"), "second");
  EXPECT_EQ(message.GetValue(L"B"), "2");
  EXPECT_EQ(message.Values().size(), 2u);
}

TEST(MessageTest, AnErrorCodeIsWrittenAsItsSigned32BitReading) {
  Message message;
  // 0x80004005 is 2147500037 unsigned; less 4294967296 it reads as -2147467259.
  message.SetValue(L"ErrorCode", 0x80004005u);
  EXPECT_EQ(message.GetValue(L"ErrorCode"), "-2147467259");
}

TEST(MessageTest, MissingNamesAndPlacesGiveEmptyTexts) {
  Message message("Exception::FileNotFound");
  message.SetValue(L"A", 1);

  EXPECT_EQ(message.Name(), L"Exception::FileNotFound");
  EXPECT_EQ(message.GetValueNameAt(0), L"A");
  // With one value set, place 1 is just past the end; it gives an empty text instead of an error.
  EXPECT_EQ(message.GetValueNameAt(1), L"");
  EXPECT_EQ(message.GetValueAt(0), L"1");
  EXPECT_EQ(message.GetValueAt(1), L"");
  EXPECT_EQ(message.GetValue(L"missing"), "");
}

TEST(MessageTest, NarrowValuesAndNamesAreWidenedByteByByte) {
  Message message(std::string("\xE9"));
  message.SetValue(L"Function", std::string("CopySid"));

  // The byte E9 has its top bit set and is sign-extended to 16 bits, giving FFE9 and not 00E9.
  // Bytes below 80, as in "CopySid", keep their value.
  EXPECT_EQ(message.Name(), std::wstring(1, static_cast<wchar_t>(0xFFE9)));
  EXPECT_EQ(message.Values().at(L"Function"), L"CopySid");
}

TEST(ValueMapTest, MapSettersInsertOrOverwrite) {
  zandrel::ValueMap settings;
  zandrel::SetMapValue(settings, L"LogLevel", std::string("error"));
  zandrel::SetMapValue(settings, L"LivenessDetectionLevels", 0);
  zandrel::SetMapValue(settings, L"LogLevel", std::wstring(L"debug"));

  EXPECT_EQ(settings,
            (zandrel::ValueMap{{L"LivenessDetectionLevels", L"0"}, {L"LogLevel", L"debug"}}));
}

TEST(ValueMapTest, KeysAreOrderedByTheirUtf16CodeUnits) {
  // One wchar_t holds the whole code point here. Compared as plain numbers, 1F600 would sort after
  // E000; by its first UTF-16 unit, D83D, it falls between D7FF and E000.
  const std::wstring beyondBmp(1, static_cast<wchar_t>(0x1F600));  // D83D DE00 in UTF-16
  const std::wstring privateUse(1, static_cast<wchar_t>(0xE000));
  const std::wstring belowSurrogates(1, static_cast<wchar_t>(0xD7FF));
  zandrel::ValueMap map{{privateUse, L""}, {beyondBmp, L""}, {belowSurrogates, L""}, {L"a", L""}};

  std::vector<std::wstring> keys;
  for (const auto& [key, value] : map) keys.push_back(key);

  EXPECT_EQ(keys, (std::vector<std::wstring>{L"a", belowSurrogates, beyondBmp, privateUse}));
}

}  // namespace
