/*
 * Exercises the block functions for allocation, resizing, copying, filling and comparing through
 * what a caller can observe: the returned code, the output variable and the recorded last error.
 * Zero means success and negative codes name the failure. A last error is checked straight after
 * the call that set it, since a later failure would replace it. The out-of-memory test is built
 * only with GLIMRA_TEST_SEAMS, which it needs to make a chosen allocation fail.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "NMemory.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

TEST(Memory, AllocationsOfSizeZeroAreBlocks) {
  void* block = nullptr;
  ASSERT_EQ(NAlloc(0, &block), 0);
  EXPECT_NE(block, nullptr);
  NFree(block);
  ASSERT_EQ(NCAlloc(16, &block), 0);
  EXPECT_EQ(std::memcmp(block, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
  NFree(block);
  NFree(nullptr);
}

TEST(Memory, NullOutputVariablesAreRefused) {
  EXPECT_EQ(NAlloc(4, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"ppBlock is NULL", u"ppBlock");
  EXPECT_EQ(NCAlloc(4, nullptr), -11);
  EXPECT_EQ(NReAlloc(nullptr, 4), -11);
  EXPECT_LAST_ERROR(-11, u"ppBlock is NULL", u"ppBlock");
}

TEST(Memory, ReAllocGrowsShrinksAndFrees) {
  void* block = nullptr;
  ASSERT_EQ(NReAlloc(&block, 4), 0);
  std::memcpy(block, "abcd", 4);
  ASSERT_EQ(NReAlloc(&block, 4096), 0);
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
  ASSERT_EQ(NReAlloc(&block, 2), 0);
  EXPECT_EQ(std::memcmp(block, "ab", 2), 0);
  // Resizing to zero frees the block and clears the pointer, so no NFree follows.
  ASSERT_EQ(NReAlloc(&block, 0), 0);
  EXPECT_EQ(block, nullptr);
}

TEST(Memory, CopyMoveAndFill) {
  EXPECT_EQ(NCopy(nullptr, nullptr, 0), 0);
  EXPECT_EQ(NMove(nullptr, nullptr, 0), 0);
  EXPECT_EQ(NFill(nullptr, 7, 0), 0);
  EXPECT_EQ(NFillByteRow(nullptr, 7, 0), 0);

  char dst[8] = {};
  EXPECT_EQ(NCopy(nullptr, "x", 1), -11);
  EXPECT_LAST_ERROR(-11, u"pDstBlock is NULL", u"pDstBlock");
  EXPECT_EQ(NCopy(dst, nullptr, 1), -11);
  EXPECT_LAST_ERROR(-11, u"pSrcBlock is NULL", u"pSrcBlock");
  EXPECT_EQ(NFill(nullptr, 0, 1), -11);
  EXPECT_LAST_ERROR(-11, u"pBlock is NULL", u"pBlock");

  char overlapping[] = "abcdef";
  // The ranges overlap: "abcd" moves one place right, giving a + abcd + f. A plain forward byte
  // copy would smear the first 'a' instead.
  EXPECT_EQ(NMove(overlapping + 1, overlapping, 4), 0);
  EXPECT_STREQ(overlapping, "aabcdf");
  EXPECT_EQ(NFill(dst, 0x1241, 3), 0);  // only the low byte counts
  EXPECT_EQ(std::memcmp(dst, "AAA\0", 4), 0);
  EXPECT_EQ(NFillByteRow(dst, 'z', 2), 0);
  EXPECT_EQ(std::memcmp(dst, "zzA", 3), 0);
}

TEST(Memory, CompareIsUnsignedAndChecksResultFirst) {
  // "\x80" against "\x7F" must give 1, as 128 > 127; signed chars would compare -128 with 127 and
  // give -1.
  struct Case {
    const char* a;
    const char* b;
    NSizeType length;
    NInt expected;
  } const cases[] = {
      {"abc", "abd", 3, -1}, {"abc", "abd", 2, 0}, {"\x80", "\x7F", 1, 1},
      {"abcdefghij", "abcdefghiJ", 10, 1}, {"", "", 0, 0},
  };
  for (const Case& c : cases) {
    NInt result = 99;
    EXPECT_EQ(NCompare(c.a, c.b, c.length, &result), 0);
    EXPECT_EQ(result, c.expected) << c.a << " vs " << c.b;
  }
  NInt result = 99;
  EXPECT_EQ(NCompare(nullptr, nullptr, 0, &result), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(NCompare(nullptr, nullptr, 1, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"pResult is NULL", u"pResult");
  result = 99;
  EXPECT_EQ(NCompare(nullptr, "a", 1, &result), -11);
  EXPECT_LAST_ERROR(-11, u"pBlock1 is NULL", u"pBlock1");
  EXPECT_EQ(NCompare("a", nullptr, 1, &result), -11);
  EXPECT_LAST_ERROR(-11, u"pBlock2 is NULL", u"pBlock2");
  // A refused comparison leaves the result variable as it was.
  EXPECT_EQ(result, 99);
}

#if defined(GLIMRA_TEST_SEAMS)
TEST(Memory, FailedAllocationsReportOutOfMemoryAndKeepOldBlocks) {
  void* block = reinterpret_cast<void*>(1);
  testsupport::FailCoreAllocationAt(1);
  EXPECT_EQ(NAlloc(8, &block), -4);
  EXPECT_EQ(block, nullptr);
  EXPECT_LAST_ERROR(-4, u"Out of memory", u"");

  ASSERT_EQ(NAlloc(4, &block), 0);
  std::memcpy(block, "keep", 4);
  void* const original = block;
  testsupport::FailCoreAllocationAt(1);
  // On failure the caller still owns the old block, with its address and content unchanged, and
  // must free it.
  EXPECT_EQ(NReAlloc(&block, 1 << 20), -4);
  EXPECT_EQ(block, original);
  EXPECT_EQ(std::memcmp(block, "keep", 4), 0);
  NFree(block);
}
#endif
