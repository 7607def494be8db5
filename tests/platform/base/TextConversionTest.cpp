/*
 * Checks the conversions between UTF-8 and wide text, and the ordinal comparison. Two helpers do
 * the usual pair of calls, one to ask for the size and one to fill a buffer of that size, and
 * expect both to give the same count. The tests use them for text that converts, and call the
 * functions directly where a flag, a small buffer or a bad argument must make them fail. UTF-16
 * goes through char16_t, while wchar_t holds a whole code point.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/WinError.h"
#include "platform/WinText.h"

namespace {

std::u16string ToUtf16(const char* text, int length = -1) {
  // A size of zero asks only for the count of units needed. The cast gives the null pointer a
  // type, which selects the char16_t form of the call. With a length of -1 the count includes the
  // terminator, so the string returned ends in a zero unit.
  const int needed = MultiByteToWideChar(CP_UTF8, 0, text, length, static_cast<char16_t*>(nullptr), 0);
  std::u16string out(static_cast<std::size_t>(needed), u'\0');
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, length, out.data(), needed), needed);
  return out;
}

std::string FromUtf16(const std::u16string& text, UINT codePage = CP_UTF8) {
  // The explicit count leaves the terminator out, so the result holds only the text's own bytes.
  const int count = static_cast<int>(text.size());
  const int needed =
      WideCharToMultiByte(codePage, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(needed), '\0');
  EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), count, out.data(), needed, nullptr,
                                nullptr),
            needed);
  return out;
}

}  // namespace

TEST(TextConversion, Utf8ToUtf16CountsTerminatorWithMinusOne) {
  // The length of 4 keeps the terminator in the expected string; without it the literal would end
  // at "abc".
  EXPECT_EQ(ToUtf16("abc"), std::u16string(u"abc\0", 4));
  EXPECT_EQ(ToUtf16("abc", 2), u"ab");
}

TEST(TextConversion, SupplementaryCharactersBecomeSurrogatePairsAndBack) {
  const char* text = "G\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";  // G, u-umlaut, euro, emoji
  // The 10 bytes are 1 + 2 + 3 + 4 for the four characters, which become 1 + 1 + 1 + 2 = 5 UTF-16
  // units.
  const std::u16string wide = ToUtf16(text, 10);
  EXPECT_EQ(wide, u"G\u00FC\u20AC\U0001F600");
  EXPECT_EQ(FromUtf16(wide), std::string(text, 10));
  EXPECT_EQ(FromUtf16(wide, CP_ACP), std::string(text, 10));
}

TEST(TextConversion, InvalidUtf8BecomesReplacementOrFails) {
  // The expected text has one U+FFFD for each byte that cannot belong to a sequence, but a single
  // one for a valid start that is cut short: E2 82 gives one, while ED A0 80 gives three because
  // A0 may not follow ED.
  struct Case {
    const char* bytes;
    std::u16string expected;
  } const cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xE2\x82", u"\uFFFD"},                 // truncated sequence
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    const int length = static_cast<int>(std::char_traits<char>::length(c.bytes));
    EXPECT_EQ(ToUtf16(c.bytes, length), c.expected) << c.bytes;
    // Eight units are more than any row needs, so the zero below comes from the strict flag and
    // not from a lack of room.
    char16_t out[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes, length, out, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  }
}

TEST(TextConversion, UnpairedSurrogates) {
  // D800 is a high surrogate with no low one after it. UTF-8 output replaces it with the three
  // bytes of U+FFFD, the ANSI code page with one '?', so there three units give three bytes.
  const std::u16string lone(u"a\xD800z");
  EXPECT_EQ(FromUtf16(lone), "a\xEF\xBF\xBDz");
  BOOL usedDefault = FALSE;
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, lone.data(), 3, out, 8, nullptr, &usedDefault), 3);
  EXPECT_EQ(std::string(out, 3), "a?z");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone.data(), 3, out, 8, nullptr,
                                nullptr),
            0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(TextConversion, SmallBufferFailsWithoutWritingPastIt) {
  // The call is told of three units, and '#' stands just behind them as a guard. "abcdef" needs
  // seven with its terminator.
  char16_t out[4] = {u'x', u'x', u'x', u'#'};
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcdef", -1, out, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(out[3], u'#');
  char narrow[3] = {'x', 'x', '#'};
  // The euro sign takes three bytes in UTF-8, one more than the two offered.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"\u20AC", 1, narrow, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(narrow[2], '#');
}

TEST(TextConversion, InvalidArguments) {
  wchar_t out[4];
  // A source length of zero is an error, not an empty conversion.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "a", 0, out, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "a", 1, out, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, out, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  BOOL used = FALSE;
  char narrow[4];
  // The flag for a used default character is refused with CP_UTF8, though the same pointer is
  // accepted with CP_ACP above.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", 1, narrow, 4, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(TextConversion, WideCharIsOneCodePointPerUnit) {
  wchar_t out[4] = {};
  // Four bytes become one wide character, and the terminator makes the count 2.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xF0\x9F\x98\x80", -1, out, 4), 2);
  EXPECT_EQ(out[0], static_cast<wchar_t>(0x1F600));
  // 0x110000 is one past the last code point, so it is replaced by '?'; with the terminator that
  // makes 2 again.
  const wchar_t invalid[] = {static_cast<wchar_t>(0x110000), 0};
  char narrow[8];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, invalid, -1, narrow, 8, nullptr, nullptr), 2);
  EXPECT_STREQ(narrow, "?");
}

TEST(StringCompare, OrdinalComparisonWithAndWithoutCase) {
  struct Case {
    const wchar_t* first;
    int firstCount;
    const wchar_t* second;
    BOOL ignoreCase;
    int expected;
  };
  const Case cases[] = {
      {L"Users", -1, L"USERS", TRUE, CSTR_EQUAL},
      {L"Users", -1, L"USERS", FALSE, CSTR_GREATER_THAN},  // 'U' 's' against 'U' 'S'
      {L"\u00E9t\u00E9", -1, L"\u00C9T\u00C9", TRUE, CSTR_EQUAL},
      {L"abc", -1, L"abd", TRUE, CSTR_LESS_THAN},
      {L"ab", -1, L"abc", FALSE, CSTR_LESS_THAN},
      {L"abcdef", 3, L"ABC", TRUE, CSTR_EQUAL},
      // Folding to upper case puts "_" (0x5F) after every letter.
      {L"_", -1, L"a", TRUE, CSTR_GREATER_THAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<const void*>(c.first));
    // Only the first string's count varies. With 3, "abcdef" is compared as "abc" and equals "ABC"
    // when case is ignored.
    EXPECT_EQ(CompareStringOrdinal(c.first, c.firstCount, c.second, -1, c.ignoreCase), c.expected);
  }
  // Zero is the failure value; it is distinct from CSTR_LESS_THAN, which is 1.
  EXPECT_EQ(CompareStringOrdinal(nullptr, -1, L"a", -1, TRUE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A count of -1 means a terminated string, but -2 is refused.
  EXPECT_EQ(CompareStringOrdinal(L"a", -2, L"a", -1, TRUE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
