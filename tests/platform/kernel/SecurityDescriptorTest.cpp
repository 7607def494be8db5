/*
 * Pins down, byte by byte, how SDDL text becomes a binary security descriptor, and which texts are
 * refused. Accepted texts go through Convert, which returns the bytes for comparison; refused ones
 * call the conversion directly, to check the error and that no descriptor is handed out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinSecurity.h"

namespace {

// Copies the result into a vector using the size the conversion reports, then frees the original.
// A refusal records a test failure and returns an empty vector, so the caller's comparison fails
// as well.
std::vector<BYTE> Convert(const wchar_t* text) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ULONG size = 0;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor,
                                                            &size)) {
    ADD_FAILURE() << "refused, error " << GetLastError();
    return {};
  }
  const auto* bytes = static_cast<const BYTE*>(descriptor);
  std::vector<BYTE> copy(bytes, bytes + size);
  LocalFree(descriptor);
  return copy;
}

TEST(SecurityDescriptorTest, AnAllowEntryBecomesASelfRelativeDescriptor) {
  const std::vector<BYTE> expected = {
      // Revision 1, control: self-relative, access list present; no owner,
      // group or system list; the access list at 20.
      1, 0, 0x04, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0,
      // Access list: revision 2, 28 bytes, one entry.
      2, 0, 28, 0, 1, 0, 0, 0,
      // Allow entry of 20 bytes, mask 0x1f0003, SID S-1-1-0.
      0, 0, 20, 0, 0x03, 0x00, 0x1F, 0x00, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(Convert(L"D:(A;;0x1f0003;;;WD)"), expected);
}

// Both texts carry no entries but mean different things. Empty text leaves the list-present bit
// (0x04) clear and the list offset 0; "D:" sets the bit and points at 20, where an 8-byte list
// header counts no entries.
TEST(SecurityDescriptorTest, TextsWithoutListOrEntriesGiveNoListAndAnEmptyList) {
  const std::vector<BYTE> noList = {1, 0, 0x00, 0x80, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0,    0,    0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Convert(L""), noList);
  const std::vector<BYTE> emptyList = {1, 0, 0x04, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 20,   0,    0, 0, 2, 0, 8, 0, 0, 0, 0, 0};
  EXPECT_EQ(Convert(L"D:"), emptyList);
}

TEST(SecurityDescriptorTest, EntriesKeepTheirOrderAndDecimalMasksAreRead) {
  const std::vector<BYTE> bytes = Convert(L"D:(A;;16777215;;;BA)(A;;0x1;;;S-1-5-21-9-1001)");
  // Header, list header, then two entries of 8 bytes plus SID. A SID takes 8 bytes and 4 per
  // sub-authority: BA has two (16), the other three (20). The total is 80.
  ASSERT_EQ(bytes.size(), 20u + 8 + (8 + 16) + (8 + 20));
  EXPECT_EQ(bytes[24], 2);  // entries
  // The list starts at 20 and its first entry at 28, so the mask is at 32. 16777215 is 0xFFFFFF,
  // stored low byte first.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 32, bytes.begin() + 36),
            (std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0x00}));
  EXPECT_EQ(bytes[37], 2);      // sub-authorities of BA
  // The second entry starts at 28 + 24 = 52, and its mask follows the 4-byte entry header.
  EXPECT_EQ(bytes[52 + 4], 1);  // second mask
}

class BadSddlTest : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(BadSddlTest, IsRefused) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  EXPECT_FALSE(ConvertStringSecurityDescriptorToSecurityDescriptorW(GetParam(), SDDL_REVISION_1,
                                                                    &descriptor, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(descriptor, nullptr);
}

// Every entry is acceptable by itself, so only their number can cause the refusal.
std::wstring SeventeenEntries() {
  std::wstring text = L"D:";
  for (int i = 0; i < 17; ++i) text += L"(A;;0x1;;;WD)";
  return text;
}
// The test parameters are bare pointers, so this text needs static lifetime; a temporary string
// would be gone before the tests run.
const std::wstring kSeventeenEntries = SeventeenEntries();

INSTANTIATE_TEST_SUITE_P(Texts, BadSddlTest,
                         ::testing::Values(L"D:(A;;0x1f0003;;;WD", L"D:(D;;0x1;;;WD)",
                                           L"D:(A;ID;0x1;;;WD)", L"D:(A;;GA;;;WD)",
                                           L"D:(A;;0x1;;;XX)", L"D:(A;;0x1;;;WD)x",
                                           L"D:(A;;0x1;;;WD;)", L"O:BAD:(A;;0x1;;;WD)",
                                           L"S:(A;;0x1;;;WD)", L"D:(A;;0x100000000;;;WD)",
                                           kSeventeenEntries.c_str()));

TEST(SecurityDescriptorTest, OnlyTheFirstRevisionIsKnown) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // "D:" converts under SDDL_REVISION_1 above, so the revision alone is refused, with an error of
  // its own.
  EXPECT_FALSE(
      ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:", 2, &descriptor, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_REVISION);
}

}  // namespace
