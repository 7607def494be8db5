/*
 * Checks the aligned allocation functions: which address is aligned, which error each bad argument
 * gives, and what becomes of the block pointer. The result code is the return value, and the block
 * comes back through a pointer that is set to null on failure. Reallocation goes through the same
 * pointer, so after any outcome it holds either a usable block or null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "NMemory.h"
#include "support/ErrorTestSupport.h"

TEST(AlignedMemory, EveryAlignmentAndOffsetGivesAUsableBlock) {
  const NSizeType alignments[] = {0, 1, 2, 4, 8, 16, 64, 4096};
  const NSizeType offsets[] = {0, 1, 3, 4, 15};
  const NSizeType size = 40;
  for (NSizeType alignment : alignments) {
    for (NSizeType offset : offsets) {
      void* block = nullptr;
      ASSERT_EQ(NAlignedOffsetAlloc(size, alignment, offset, &block), 0);
      const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block) + offset;
      // Alignments below 4, 0 included, are raised to 4. It is the address at the offset that is
      // aligned, not the block's start: with alignment 16 and offset 3 the block begins 13 bytes
      // past a multiple of 16.
      const NSizeType effective = alignment < 4 ? 4 : alignment;
      EXPECT_EQ(address % effective, 0u) << alignment << "/" << offset;
      // Writing every byte is checked by AddressSanitizer.
      std::memset(block, 0xA5, size);
      NAlignedFree(block);
    }
  }
  NAlignedFree(nullptr);
}

TEST(AlignedMemory, ArgumentFailures) {
  // Not null, so that the later check proves the failing call has reset it.
  void* block = reinterpret_cast<void*>(1);
  EXPECT_EQ(NAlignedOffsetAlloc(8, 16, 0, nullptr), -11);
  EXPECT_LAST_ERROR(-11, u"ppBlock is NULL", u"ppBlock");
  EXPECT_EQ(NAlignedOffsetAlloc(8, 12, 0, &block), -10);
  EXPECT_LAST_ERROR(-10, u"alignment must be power of 2", u"");
  EXPECT_EQ(block, nullptr);
  // Offset 10 lies outside a block of 8 bytes.
  EXPECT_EQ(NAlignedOffsetAlloc(8, 16, 10, &block), -10);
  EXPECT_LAST_ERROR(-10, u"offset is invalid", u"offset");
}

TEST(AlignedMemory, RawSizeThatWouldWrapIsOutOfMemory) {
  void* block = reinterpret_cast<void*>(1);
  // In 32 bits 0xFFFFFFF0 + 4096 wraps to 0xFF0, and a small block would pass for a huge one. The
  // second case wraps to exactly 0.
  EXPECT_EQ(NAlignedOffsetAlloc(0xFFFFFFF0u, 4096, 0, &block), -4);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(NAlignedOffsetAlloc(0x80000000u, 0x80000000u, 0, &block), -4);
}

TEST(AlignedMemory, ReAllocKeepsTheSmallerSize) {
  void* block = nullptr;
  // Starting from a null block, the call simply allocates.
  ASSERT_EQ(NAlignedOffsetReAlloc(&block, 100, 16, 0), 0);
  for (int i = 0; i < 100; ++i) static_cast<std::uint8_t*>(block)[i] = static_cast<std::uint8_t>(i);

  // Smaller size, new alignment and new offset at once: the content must move along, counted from
  // the block's start.
  ASSERT_EQ(NAlignedOffsetReAlloc(&block, 40, 64, 4), 0);
  EXPECT_EQ((reinterpret_cast<std::uintptr_t>(block) + 4) % 64, 0u);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(static_cast<std::uint8_t*>(block)[i], i);

  ASSERT_EQ(NAlignedOffsetReAlloc(&block, 100, 16, 0), 0);
  // Only the 40 bytes that survived the shrinking are defined; the other 60 are not checked.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(static_cast<std::uint8_t*>(block)[i], i);
  std::memset(block, 0, 100);

  // Size 0 frees the block, succeeds and leaves null.
  EXPECT_EQ(NAlignedOffsetReAlloc(&block, 0, 16, 0), 0);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(NAlignedOffsetReAlloc(nullptr, 8, 16, 0), -11);
}

TEST(AlignedMemory, FailedReAllocFreesTheOldBlock) {
  void* block = nullptr;
  ASSERT_EQ(NAlignedOffsetAlloc(8, 16, 0, &block), 0);
  // Unlike realloc, a failure does not keep the old block, so the caller must neither use nor free
  // it afterwards.
  EXPECT_EQ(NAlignedOffsetReAlloc(&block, 8, 12, 0), -10);
  EXPECT_EQ(block, nullptr);  // LeakSanitizer shows the old block was freed
}

TEST(AlignedMemory, CAllocZeroFillsTheBlock) {
  // A dirtied block of the same size makes reuse of its memory likely.
  void* dirty = nullptr;
  ASSERT_EQ(NAlignedOffsetAlloc(1000, 16, 4, &dirty), 0);
  std::memset(dirty, 0xA5, 1000);
  NAlignedFree(dirty);

  void* block = nullptr;
  ASSERT_EQ(NAlignedOffsetCAlloc(1000, 16, 4, &block), 0);
  EXPECT_EQ((reinterpret_cast<std::uintptr_t>(block) + 4) % 16, 0u);
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(bytes[i], 0) << i;
  NAlignedFree(block);

  EXPECT_EQ(NAlignedOffsetCAlloc(8, 12, 0, &block), -10);
  // The variable still held the address freed above, so null here shows that the failing call has
  // reset it.
  EXPECT_EQ(block, nullptr);
}
