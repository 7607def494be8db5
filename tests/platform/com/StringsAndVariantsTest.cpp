/*
 * Pins down the memory layout of BSTRs and the clearing of variants. Texts are allocated,
 * measured, read past their end to see the terminator, and freed; variants are filled by hand and
 * given to VariantClear.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/OleAuto.h"

namespace {

// The DWORD in front of the characters.
DWORD Prefix(BSTR text) {
  DWORD prefix = 0;
  // Reads the bytes just before the first character, so text must not be null.
  std::memcpy(&prefix, reinterpret_cast<const BYTE*>(text) - sizeof prefix, sizeof prefix);
  return prefix;
}

TEST(StringsTest, TheLengthPrefixCountsBytesAndEmbeddedNuls) {
  const BSTR text = SysAllocStringLen(L"a\0b", 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(Prefix(text), 3 * sizeof(OLECHAR));
  // Reads one character more than the length, to include the terminator.
  EXPECT_EQ(std::wstring(text, 4), std::wstring(L"a\0b\0", 4));
  SysFreeString(text);

  const BSTR copy = SysAllocString(L"root\\cimv2");
  EXPECT_EQ(SysStringLen(copy), 10u);
  EXPECT_STREQ(copy, L"root\\cimv2");
  SysFreeString(copy);

  const BSTR empty = SysAllocString(L"");
  EXPECT_EQ(SysStringLen(empty), 0u);
  EXPECT_EQ(*empty, L'\0');
  SysFreeString(empty);
}

// The last size is 0x40000000 characters; at four bytes each that is 0x100000000 bytes, one more
// than a DWORD can hold.
TEST(StringsTest, NullsAndZerosAreAllowed) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  const BSTR zeros = SysAllocStringLen(nullptr, 2);
  EXPECT_EQ(std::wstring(zeros, 3), std::wstring(3, L'\0'));
  SysFreeString(zeros);
  // A byte length beyond the DWORD of the prefix.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x40000000), nullptr);
}

TEST(VariantsTest, ClearReleasesTheTextAndEmptiesTheVariant) {
  VARIANT variant;
  VariantInit(&variant);
  EXPECT_EQ(variant.vt, VT_EMPTY);
  variant.vt = VT_BSTR;
  variant.bstrVal = SysAllocString(L"text");
  EXPECT_EQ(VariantClear(&variant), S_OK);  // the sanitizer finds a leak otherwise
  EXPECT_EQ(variant.vt, VT_EMPTY);
  // A cleared variant keeps no pointer to the freed text.
  EXPECT_EQ(variant.bstrVal, nullptr);
  variant.vt = VT_BOOL;
  variant.boolVal = VARIANT_TRUE;
  EXPECT_EQ(VariantClear(&variant), S_OK);
  EXPECT_EQ(variant.vt, VT_EMPTY);
}

TEST(VariantsTest, UnknownKindsAreLeftAlone) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = 0x2008;  // an array of texts
  EXPECT_EQ(VariantClear(&variant), DISP_E_BADVARTYPE);
  // A refused variant keeps its kind, so the caller can still tell what it holds.
  EXPECT_EQ(variant.vt, 0x2008);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

}  // namespace
