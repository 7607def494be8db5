/*
 * Converts security identifiers between text and binary and compares both with forms written out
 * by hand. The parameterised tests take good texts through both conversions and bad ones to the
 * expected error, while the plain tests cover copying and comparing. SIDs and texts returned by
 * the conversion calls are released with LocalFree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinSecurity.h"

namespace {

// The length is read from the SID itself, so the pointer must refer to a valid one.
std::vector<BYTE> SidBytes(PSID sid) {
  const auto* bytes = static_cast<const BYTE*>(sid);
  return {bytes, bytes + GetLengthSid(sid)};
}

// The canonical text is what the bytes convert back to. It differs from the input for aliases such
// as "SY" and for authorities written in another base.
struct SidCase {
  const wchar_t* text;
  std::vector<BYTE> bytes;
  const wchar_t* canonical;
};

class SidTextTest : public ::testing::TestWithParam<SidCase> {};

TEST_P(SidTextTest, TextAndBinaryFormsConvertBothWays) {
  const SidCase& c = GetParam();
  PSID sid = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(c.text, &sid));
  EXPECT_TRUE(IsValidSid(sid));
  EXPECT_EQ(SidBytes(sid), c.bytes);

  LPWSTR text = nullptr;
  ASSERT_TRUE(ConvertSidToStringSidW(sid, &text));
  EXPECT_STREQ(text, c.canonical);
  LocalFree(text);
  LocalFree(sid);
}

// The bytes are the revision, the number of sub-authorities, a six-byte authority with the highest
// byte first, then 32-bit sub-authorities with the lowest byte first. In "BA" the last one is
// 0x20, 2, 0, 0, which is 0x220 or 544.
INSTANTIATE_TEST_SUITE_P(
    Forms, SidTextTest,
    ::testing::Values(
        SidCase{L"S-1-5-18", {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0}, L"S-1-5-18"},
        SidCase{L"SY", {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0}, L"S-1-5-18"},
        SidCase{L"WD", {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, L"S-1-1-0"},
        SidCase{L"LS", {1, 1, 0, 0, 0, 0, 0, 5, 19, 0, 0, 0}, L"S-1-5-19"},
        SidCase{L"BA", {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0}, L"S-1-5-32-544"},
        SidCase{L"S-1-5-21-1-4294967295",
                {1, 3, 0, 0, 0, 0, 0, 5, 21, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                L"S-1-5-21-1-4294967295"},
        // Authorities of 2^32 and more are written in hexadecimal, smaller
        // ones in decimal, however they were read.
        SidCase{L"S-1-0x123456789ABC-7",
                {1, 1, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 7, 0, 0, 0},
                L"S-1-0x123456789ABC-7"},
        SidCase{L"S-1-0x10-7", {1, 1, 0, 0, 0, 0, 0, 0x10, 7, 0, 0, 0}, L"S-1-16-7"}));

class BadSidTextTest : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(BadSidTextTest, IsRefusedAsInvalid) {
  PSID sid = nullptr;
  SetLastError(0);
  EXPECT_FALSE(ConvertStringSidToSidW(GetParam(), &sid));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SID);
  EXPECT_EQ(sid, nullptr);
}

// Several texts are one step past a limit: 4294967296 is 2^32, 0x1000000000000 is 2^48 and needs a
// seventh byte, and the last text has 16 sub-authorities where 15 are allowed.
INSTANTIATE_TEST_SUITE_P(Texts, BadSidTextTest,
                         ::testing::Values(L"", L"S-1-5", L"S-2-5-18", L"s-1-5-18", L"S-1-5-",
                                           L"S-1--18", L"S-1-5-18 ", L"S-1-5-4294967296",
                                           L"S-1-0x1000000000000-1", L"S-1-5-0x12", L"XX",
                                           L"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16"));

TEST(SidTest, CopySidNeedsRoomForTheWholeSid) {
  PSID source = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-5-21-7-8-9-1001", &source));
  const DWORD length = GetLengthSid(source);
  // Eight bytes come before the sub-authorities, and 21, 7, 8, 9 and 1001 take four each, 28 in
  // all.
  EXPECT_EQ(length, 8u + 4 * 5);

  std::vector<BYTE> copy(length);
  EXPECT_FALSE(CopySid(length - 1, copy.data(), source));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_TRUE(CopySid(length, copy.data(), source));
  EXPECT_TRUE(EqualSid(copy.data(), source));
  LocalFree(source);
}

TEST(SidTest, EqualSidTellsUnequalFromInvalid) {
  PSID first = nullptr;
  PSID second = nullptr;
  ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-5-18", &first));
  ASSERT_TRUE(ConvertStringSidToSidW(L"S-1-5-19", &second));
  // EqualSid returns false both for unequal and for invalid SIDs, so only the last error tells
  // them apart. The value set here shows that a plain "unequal" writes ERROR_SUCCESS.
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_FALSE(EqualSid(first, second));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

  // These are the bytes of S-1-5-18 except for the revision, so the revision alone causes the
  // refusals.
  BYTE otherRevision[12] = {2, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
  EXPECT_FALSE(IsValidSid(otherRevision));
  EXPECT_FALSE(EqualSid(first, otherRevision));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SID);
  LPWSTR text = nullptr;
  EXPECT_FALSE(ConvertSidToStringSidW(otherRevision, &text));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_SID);
  LocalFree(first);
  LocalFree(second);
}

}  // namespace
