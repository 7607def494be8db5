/*
 * Checks the two shell string calls. A duplicate must be a block of its own that LocalFree
 * releases, and a comparison must order by code point, with null allowed on either side.
 */
#include <gtest/gtest.h>

#include "platform/FaultSeams.h"
#include "platform/WinError.h"
#include "platform/WinMemory.h"
#include "platform/WinShellStrings.h"

namespace {

TEST(ShellStrings, DuplicatesAreLocalMemoryCopies) {
  const wchar_t text[] = L"Al\u00EDce";
  LPWSTR copy = StrDupW(text);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(copy, text);
  EXPECT_EQ(LocalFree(copy), nullptr);

  LPWSTR empty = StrDupW(L"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], L'\0');
  LocalFree(empty);
  EXPECT_EQ(StrDupW(nullptr), nullptr);

  // The copy's block comes from the local allocator, so arming that seam makes the next duplicate
  // return null with a last error.
  platform::ArmFaultSeam(platform::FaultSeam::kLocalAlloc, {});
  EXPECT_EQ(StrDupW(text), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST(ShellStrings, ComparisonRegardsCase) {
  struct Case {
    const wchar_t* first;
    const wchar_t* second;
    int sign;
  };
  const Case cases[] = {
      {L"alice", L"alice", 0},
      {L"alice", L"Alice", 1},  // 'a' (0x61) after 'A' (0x41): no folding
      {L"bob", L"bobby", -1},
      {L"", L"", 0},
      {L"\u00E9", L"f", 1},  // code points, not a locale's collation
      {nullptr, L"", -1},
      {L"", nullptr, 1},
      {nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.first ? c.first : L"(null)") << " / "
                                    << (c.second ? c.second : L"(null)"));
    const int result = StrCmpW(c.first, c.second);
    // Only the sign counts: (result > 0) - (result < 0) turns 32 into 1 and -7 into -1.
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
}

}  // namespace
