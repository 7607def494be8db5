/*
 * Pins the conversions between narrow and wide text and the decimal forms of integers. The two
 * directions are not inverses: narrowing encodes UTF-8, while widening extends each byte on its
 * own and decodes nothing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "unmanaged/text/TextConversions.h"

namespace {

using namespace std::string_literals;

TEST(ToNarrowTest, ConvertsToUtf8UpToTheFirstNul) {
  EXPECT_EQ(zandrel::ToNarrow(L""), "");
  EXPECT_EQ(zandrel::ToNarrow(L"abc\0def"s), "abc");
  // The expected literal is split before "e", which would otherwise be read as another hex digit
  // of \x9F.
  EXPECT_EQ(zandrel::ToNarrow(L"Gr\u00fc\u00dfe \U0001F600"),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xF0\x9F\x98\x80");
}

TEST(ToNarrowTest, GivesAnEmptyTextWhenAnyCharacterCannotBeConverted) {
  // A lone surrogate has no UTF-8 form, and it costs the whole result, including the valid "ok".
  const std::wstring unpaired = L"ok"s + static_cast<wchar_t>(0xD800);
  EXPECT_EQ(zandrel::ToNarrow(unpaired), "");
}

TEST(WidenStringTest, WidensEachByteBySignExtensionTo16Bits) {
  EXPECT_EQ(zandrel::WidenString("Abc"), L"Abc");
  EXPECT_EQ(zandrel::WidenString("a\0b"s), L"a\0b"s);
  // UTF-8 "é" is not decoded: each byte becomes a unit 0xFF80..0xFFFF.
  EXPECT_EQ(zandrel::WidenString("\xE9"), std::wstring(1, static_cast<wchar_t>(0xFFE9)));
  EXPECT_EQ(zandrel::WidenString("\xC3\xA9"),
            (std::wstring{static_cast<wchar_t>(0xFFC3), static_cast<wchar_t>(0xFFA9)}));
  EXPECT_EQ(zandrel::WidenString("\x80\xFF"),
            (std::wstring{static_cast<wchar_t>(0xFF80), static_cast<wchar_t>(0xFFFF)}));
}

TEST(ToWideTest, WidensATerminatedTextAndTakesNullAsEmpty) {
  EXPECT_EQ(zandrel::ToWide("Exception::FileNotFound"), L"Exception::FileNotFound");
  EXPECT_EQ(zandrel::ToWide(nullptr), L"");
}

TEST(DecimalTextTest, SignedAndUnsignedValues) {
  EXPECT_EQ(zandrel::IntToString(0), "0");
  EXPECT_EQ(zandrel::IntToString(-5), "-5");
  // The smallest value has no positive counterpart in 32 bits, so negating it first would
  // overflow.
  EXPECT_EQ(zandrel::IntToString(INT32_MIN), "-2147483648");
  EXPECT_EQ(zandrel::IntToWString(INT32_MIN), L"-2147483648");
  EXPECT_EQ(zandrel::IntToWString(INT32_MAX), L"2147483647");
  EXPECT_EQ(zandrel::UInt64ToWString(0), L"0");
  EXPECT_EQ(zandrel::UInt64ToWString(UINT64_MAX), L"18446744073709551615");
}

}  // namespace
