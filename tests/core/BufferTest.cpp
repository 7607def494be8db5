/*
 * Checks how a buffer finds room for length + extra units: it keeps its block when the room is
 * there, grows in steps set by the growth delta, or refuses and stays as it was. Refusals are
 * tried on descriptors without a block, so huge capacities cost no memory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

#include "nbase/NList.h"
#include "support/ErrorTestSupport.h"

namespace {

constexpr const char16_t* kTooLong =
    u"N_BUFFER_ENSURE_LENGTH_newLength is greater than NBuffer.MaxLength";

TEST(Buffer, EnsureLengthGrowsByTheDelta) {
  struct Case {
    // A positive delta is the step itself; a negative one, -n, makes the step the starting
    // capacity divided by n. For -1 and 16 units, a need of 50 takes three steps of 16 to 64; for
    // -4 and 64 units, a need of 70 takes one step of 16 to 80.
    NInt growthDelta;
    NUInt capacity;
    NULong length;
    NULong extra;
    NUInt expectedCapacity;
  } const cases[] = {
      {-1, 16, 0, 0, 16},    {-1, 16, 15, 1, 16},  {-1, 16, 16, 1, 32},  {-1, 16, 10, 40, 64},
      {100, 16, 16, 1, 116}, {-4, 64, 60, 10, 80}, {-1, 32, 0, 32, 32},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    NBuffer<NByte> buffer = {UINT32_MAX, c.growthDelta, 0, 0, nullptr};
    ASSERT_EQ(nbase::BufferResize(buffer, c.capacity), 0);
    // Marks the old contents, which must survive a move to a larger block.
    buffer.Data[0] = 42;
    EXPECT_EQ(nbase::BufferEnsureLength(buffer, c.length, c.extra), 0) << "case " << i;
    EXPECT_EQ(buffer.Capacity, c.expectedCapacity) << "case " << i;
    EXPECT_EQ(buffer.Data[0], 42);
    nbase::BufferFree(buffer);
  }
}

// Buffers that cannot give the room asked for; nothing is allocated or
// written, so their blocks may be absent.
TEST(Buffer, RefusedGrowthKeepsTheBuffer) {
  // The limit applies to the stepped capacity, not just to the need: with a maximum of 20, a need
  // of 17 steps from 16 to 32 and is refused.
  struct Case {
    NBuffer<NByte> buffer;
    NULong length;
    NULong extra;
    NResult code;
    const char16_t* message;
  } const cases[] = {
      {{UINT32_MAX, 0, 16, 0, nullptr}, 16, 1, -7, u"NBuffer is not growable"},
      {{20, -1, 16, 0, nullptr}, 16, 1, -12, kTooLong},
      {{UINT32_MAX, -1, 1u << 31, 0, nullptr}, UINT32_MAX, 1, -12, kTooLong},
      {{UINT32_MAX, -1, 16, 0, nullptr}, UINT64_MAX - 8, 16, -12, kTooLong},  // wraps in 64 bits
      {{(1u << 31) + 10, INT32_MAX, 1u << 31, 0, nullptr}, 1u << 31, 1, -12, kTooLong},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    NBuffer<NByte> buffer = cases[i].buffer;
    EXPECT_EQ(nbase::BufferEnsureLength(buffer, cases[i].length, cases[i].extra), cases[i].code);
    EXPECT_LAST_ERROR(cases[i].code, cases[i].message, u"");
    EXPECT_EQ(buffer.Capacity, cases[i].buffer.Capacity);
  }
}

TEST(Buffer, RoomThatIsThereIsUsedWithoutReallocating) {
  // A caller's block smaller than 16 units, which only its owner may resize.
  NByte block[4] = {};
  NBuffer<NByte> buffer = {4, 0, 4, 0, block};
  EXPECT_EQ(nbase::BufferEnsureLength(buffer, 1, 3), 0);
  EXPECT_EQ(buffer.Data, block);
  EXPECT_EQ(buffer.Capacity, 4u);
  // Five units do not fit in four, and a growth delta of 0 forbids growing.
  EXPECT_EQ(nbase::BufferEnsureLength(buffer, 4, 1), -7);
  EXPECT_LAST_ERROR(-7, u"NBuffer is not growable", u"");
}

TEST(Buffer, ABlockBeyondThe32BitSizeIsOutOfMemory) {
  NBuffer<std::uint64_t> buffer = {UINT32_MAX, -1, 1u << 29, 0, nullptr};
  // One step leads to 2^30 units, which the unit limit allows, but at 8 bytes each that is 2^33
  // bytes.
  EXPECT_EQ(nbase::BufferEnsureLength(buffer, 1u << 29, 1), -4);
  EXPECT_EQ(buffer.Capacity, 1u << 29);
  EXPECT_EQ(buffer.Data, nullptr);
}

TEST(Buffer, AlignedBuffersStayAligned) {
  // Empty, the buffer grows by one unit a step: straight to what is needed.
  NBuffer<float> buffer = {UINT32_MAX, -1, 0, 32, nullptr};
  ASSERT_EQ(nbase::BufferEnsureLength(buffer, 0, 20), 0);
  EXPECT_EQ(buffer.Capacity, 20u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.Data) % 32, 0u);
  buffer.Data[19] = 1.5f;
  // The step stays at the starting 20 units, so 120 is reached exactly; doubling would give 160.
  ASSERT_EQ(nbase::BufferEnsureLength(buffer, 20, 100), 0);
  EXPECT_EQ(buffer.Capacity, 120u);
  EXPECT_EQ(buffer.Data[19], 1.5f);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.Data) % 32, 0u);
  nbase::BufferFree(buffer);
}

}  // namespace
