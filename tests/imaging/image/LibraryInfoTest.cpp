/*
 * Fetches the library's version record in its wide and narrow forms and checks that both carry the
 * same texts and numbers. The narrow texts are decoded from UTF-8 by Utf16, so that they can be
 * compared with the wide ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RasterLib.h"

namespace {

// Reads up to the terminating zero. A two-byte character joins 5 bits of the first byte with 6 of
// the second: C2 A9 gives 2 << 6 | 0x29 = 0xA9.
std::u16string Utf16(const char* utf8) {
  std::u16string text;
  for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
    // The texts hold characters of at most two UTF-8 bytes.
    if (*p < 0x80) {
      text += static_cast<char16_t>(*p++);
    } else {
      text += static_cast<char16_t>((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
      p += 2;
    }
  }
  return text;
}

TEST(RasterLibGetInfo, FillsBothFormsWithTheSameTexts) {
  NModuleVersionInfoW wide;
  NModuleVersionInfoA narrow;
  // A nonzero fill exposes fields the call leaves unwritten, which zeroed memory could pass off as
  // empty texts or zero numbers.
  std::memset(&wide, 0x55, sizeof wide);
  std::memset(&narrow, 0x55, sizeof narrow);
  ASSERT_EQ(RasterLibGetInfoW(&wide), N_OK);
  ASSERT_EQ(RasterLibGetInfoA(&narrow), N_OK);
  EXPECT_EQ(std::u16string(wide.title), u"Tavrel RasterLib 2.6");
  EXPECT_EQ(std::u16string(wide.product), u"Tavrel RasterLib");
  EXPECT_EQ(std::u16string(wide.company), u"Tavrel");
  EXPECT_FALSE(std::u16string(wide.notice).empty());
  EXPECT_EQ(wide.versionMajor, 2);
  EXPECT_EQ(wide.versionMinor, 6);
  EXPECT_EQ(wide.versionBuild, 0);
  EXPECT_EQ(wide.versionRevision, 0);
  EXPECT_EQ(wide.additionalInfo[0], 0);

  EXPECT_EQ(Utf16(narrow.title), std::u16string(wide.title));
  EXPECT_EQ(Utf16(narrow.product), std::u16string(wide.product));
  EXPECT_EQ(Utf16(narrow.company), std::u16string(wide.company));
  EXPECT_EQ(Utf16(narrow.notice), std::u16string(wide.notice));
  EXPECT_EQ(narrow.versionMajor, 2);
  EXPECT_EQ(narrow.versionMinor, 6);
  EXPECT_EQ(narrow.versionBuild, 0);
  EXPECT_EQ(narrow.versionRevision, 0);
  EXPECT_EQ(narrow.additionalInfo[0], 0);
}

TEST(RasterLibGetInfo, RefusesANullRecord) {
  EXPECT_EQ(RasterLibGetInfoA(nullptr), N_E_ARGUMENT_NULL);
  EXPECT_EQ(RasterLibGetInfoW(nullptr), N_E_ARGUMENT_NULL);
}

}  // namespace
