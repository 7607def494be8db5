/*
 * Checks how the string helpers copy, measure, compare and convert UTF-16 and narrow text, and
 * what they answer for null or out-of-range input. Functions that fill a caller's buffer return a
 * length or a negative code, while those with an out pointer return 0 or a negative code. Texts
 * that a function allocates are given back with NFree. The tests share no data of their own, but
 * refusals leave an error record, so each record check directly follows the call it describes.
 */
#include <gtest/gtest.h>

#include <string>

#include "NMemory.h"
#include "NStrings.h"
#include "support/ErrorTestSupport.h"

TEST(Strings, CopyMeasuresAndCopiesWithTerminator) {
  // The units past the copied text are filled, so reading back exactly abc proves the terminator:
  // without it the x at index 3 would follow.
  NWChar buffer[8] = {u'x', u'x', u'x', u'x', u'x'};
  // A null destination just measures: the answer is the length without the terminator, so a caller
  // must allocate one unit more.
  EXPECT_EQ(NStrCopyW(u"abc", nullptr), 3);
  EXPECT_EQ(NStrCopyW(u"abc", buffer), 3);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_EQ(NStrCopyW(nullptr, buffer), 0);
  EXPECT_EQ(buffer[0], u'\0');
  EXPECT_EQ(NStrCopyW(nullptr, nullptr), 0);
  EXPECT_EQ(NStrCopyW(u"", buffer), 0);
  EXPECT_EQ(NStrCopyW(u"\U0001F600", nullptr), 2);  // a surrogate pair counts as two units
}

TEST(Strings, CharsCopyWritesNoTerminator) {
  NWChar buffer[8] = {u'x', u'x', u'x', u'x', u'#'};
  // Three units replace the first three; the x at index 3 and the # at index 4 stay, which gives
  // Cmmx#.
  EXPECT_EQ(NCharsCopyW(u"Cmmcam.dll", buffer, 3), 0);
  EXPECT_EQ(std::u16string(buffer, 5), u"Cmmx#");
  EXPECT_EQ(NCharsCopyW(nullptr, nullptr, 0), 0);
  EXPECT_EQ(NCharsCopyW(nullptr, buffer, 1), -11);
}

TEST(Strings, CloneAndLengths) {
  NWChar* copy = nullptr;
  ASSERT_EQ(NStrCloneW(u"a\xD800z", &copy), 0);
  EXPECT_EQ(std::u16string(copy), u"a\xD800z");
  NFree(copy);
  copy = reinterpret_cast<NWChar*>(1);
  EXPECT_EQ(NStrCloneW(nullptr, &copy), 0);
  EXPECT_EQ(copy, nullptr);

  NInt length = -1;
  EXPECT_EQ(NStrLengthA("", &length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(NStrLengthW(u"\U0001F600x", &length), 0);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(NStrLengthA(nullptr, &length), -11);
  EXPECT_LAST_ERROR(-11, u"string is NULL", u"string");
  EXPECT_EQ(NStrLengthW(u"a", nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pLength is NULL", u"pLength");
}

TEST(Strings, CompareByType) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    NInt type;
    // Type 4 gives the difference of the first unequal units, with a missing unit as 0: ab against
    // abc is 0 - 99 = -99. Type 0 gives just the sign in these cases. Type 1 folds ASCII letters
    // but not U+00C4 and U+00E4, so their difference of -32 remains.
    NInt expected;
  } const cases[] = {
      {u"abc", u"abd", 0, -1},  {u"abc", u"abd", 4, -1},   {u"ABC", u"abc", 1, 0},
      {u"ABC", u"abc", 0, -1},  {u"ab", u"abc", 4, -99},   {u"abc", u"ab", 4, 99},
      {u"abc", u"abc", 0, 0},   {u"\xFFFF", u"a", 0, 1},   {u".JPL", u".jpl", 1, 0},
      {u"", u"", 4, 0},         {u"\u00C4", u"\u00E4", 1, 0xC4 - 0xE4},
  };
  for (const Case& c : cases) {
    NInt result = 1234;
    ASSERT_EQ(NStrCompareW(c.a, c.b, c.type, &result), 0);
    EXPECT_EQ(result, c.expected) << "type " << c.type;
  }
}

TEST(Strings, CompareRefusals) {
  NInt result = 0;
  EXPECT_EQ(NStrCompareW(nullptr, u"", 0, &result), -11);
  EXPECT_LAST_ERROR(-11, u"string1 is NULL", u"string1");
  EXPECT_EQ(NStrCompareW(u"", nullptr, 0, &result), -11);
  EXPECT_LAST_ERROR(-11, u"string2 is NULL", u"string2");
  // The bad type is reported although the result pointer is null as well, so the type is checked
  // first.
  EXPECT_EQ(NStrCompareW(u"", u"", 5, nullptr), -10);
  EXPECT_LAST_ERROR(-10, u"comparisonType is invalid", u"comparisonType");
  EXPECT_EQ(NStrCompareW(u"", u"", -1, &result), -10);
  EXPECT_EQ(NStrCompareW(u"", u"", 2, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pResult is NULL", u"pResult");
  // Types 2 and 3 pass the range check but are refused with -5, after the pointer check, and the
  // result keeps its 1234.
  for (NInt type : {2, 3}) {
    result = 1234;
    EXPECT_EQ(NStrCompareW(u"", u"", type, &result), -5);
    EXPECT_LAST_ERROR(-5, u"String comparison with specified comparisonType is not implemented",
                      u"");
    EXPECT_EQ(result, 1234) << "type " << type;
  }
}

TEST(Strings, NarrowToWideConversions) {
  struct Case {
    // The literals are split after \x9F and \xFF because a hex escape would take the following e
    // or b as further digits.
    const char* narrow;
    const char16_t* wide;
  } const cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80", u"Gr\u00FC\u00DFe \U0001F600"},
      {"bad\xFF" "byte", u"bad\uFFFDbyte"},
  };
  for (const Case& c : cases) {
    for (auto convert : {NStrU2W, NStrA2W}) {
      NWChar* wide = nullptr;
      ASSERT_EQ(convert(c.narrow, &wide), 0);
      EXPECT_EQ(std::u16string(wide), c.wide);
      NFree(wide);
    }
  }
}

// A conversion that allocates its result gives NULL, and no error, for a NULL source.
template <typename Source, typename Result>
void ExpectNullFromNull(const char* name, NResult (*convert)(const Source*, Result**)) {
  SCOPED_TRACE(name);
  Result* converted = reinterpret_cast<Result*>(1);
  EXPECT_EQ(convert(nullptr, &converted), 0);
  EXPECT_EQ(converted, nullptr);
}

TEST(Strings, NullSourceConvertsToNull) {
  ExpectNullFromNull("NStrU2W", NStrU2W);
  ExpectNullFromNull("NStrA2W", NStrA2W);
  ExpectNullFromNull("NStrW2A", NStrW2A);
}

TEST(Strings, WideToNarrowConversions) {
  NAChar buffer[32];
  // U+00FC takes 2 bytes in UTF-8 and U+1F600 takes 4, hence 6; the terminator is written but not
  // counted.
  EXPECT_EQ(NStrW2UDst(u"\u00FC\U0001F600", nullptr), 6);
  EXPECT_EQ(NStrW2UDst(u"\u00FC\U0001F600", buffer), 6);
  EXPECT_STREQ(buffer, "\xC3\xBC\xF0\x9F\x98\x80");
  EXPECT_EQ(NStrW2ADst(u"a\xDC00" "b", buffer), 3);  // unmappable in the ANSI page
  EXPECT_STREQ(buffer, "a?b");
  EXPECT_EQ(NStrW2ADst(nullptr, buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(NStrW2UDst(u"", buffer), 0);

  NAChar* narrow = nullptr;
  ASSERT_EQ(NStrW2A(u"abc\u20AC", &narrow), 0);
  EXPECT_STREQ(narrow, "abc\xE2\x82\xAC");
  NFree(narrow);
  EXPECT_EQ(NStrW2A(u"x", nullptr), -11);
}

TEST(Strings, ConversionCoreChecksInOrder) {
  NWChar out[8];
  EXPECT_EQ(NCharsAToW(NTrue, nullptr, 0, nullptr, 0, NTrue), 0);
  // A length of -1 means up to the terminator, which is not counted; a null output with capacity 0
  // measures.
  EXPECT_EQ(NCharsAToW(NTrue, "abc", -1, nullptr, 0, NTrue), 3);
  EXPECT_EQ(NCharsAToW(NTrue, "abc", 2, nullptr, 0, NTrue), 2);

  NErrorReset();
  // The last argument picks the error style: with NFalse a failure is a bare -1 and leaves no
  // record, with NTrue it gives the code and a record.
  EXPECT_EQ(NCharsAToW(NTrue, nullptr, 3, nullptr, 4, NFalse), -1);
  EXPECT_EQ(NErrorGetLast(), nullptr);
  EXPECT_EQ(NCharsAToW(NTrue, nullptr, 3, nullptr, 4, NTrue), -11);
  EXPECT_LAST_ERROR(-11, u"arAChars is NULL", u"arAChars");
  EXPECT_EQ(NCharsAToW(NTrue, "a", 1, nullptr, 4, NTrue), -11);
  EXPECT_LAST_ERROR(-11, u"arWChars is NULL", u"arWChars");
  EXPECT_EQ(NCharsAToW(NTrue, "a", 0x40000000, out, 8, NTrue), -12);
  EXPECT_LAST_ERROR(-12, u"aCharsLength is out of range", u"aCharsLength");
  EXPECT_EQ(NCharsAToW(NTrue, "a", -2, out, 8, NTrue), -12);
  EXPECT_EQ(NCharsAToW(NTrue, "a", 1, out, -1, NTrue), -12);
  EXPECT_LAST_ERROR(-12, u"wCharsLength is out of range", u"wCharsLength");

  // Too small a buffer is a failed system conversion (Win32 122, mapped to -10).
  EXPECT_EQ(NCharsAToW(NTrue, "abcdef", -1, out, 3, NTrue), -10);
  HNError record = NErrorGetLast();
  EXPECT_EQ(testsupport::ReadText(record, NErrorRecordGetExternalFunctionNameW),
            u"MultiByteToWideChar");
  EXPECT_EQ(NCharsAToW(NTrue, "abcdef", -1, out, 3, NFalse), -1);
}
