/*
 * Tests the growable list, a plain structure whose fields are open to the caller and which is
 * worked on by functions and by macros. The fixture holds one zeroed list and frees it after each
 * test. The tests follow a list from its first fields through growth, refused growth, resizing,
 * inserting and removing, and check that a failed call leaves the contents as they were. The
 * overflow tests fill in the fields by hand, without a block, to reach sizes that would not be
 * practical to allocate.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <vector>

#include "nbase/NList.h"
#include "support/AllocationFaults.h"
#include "support/ErrorTestSupport.h"

namespace {

// A list of ints 0, 1, 2, ... released at the end of the test.
class ListTest : public ::testing::Test {
 protected:
  void TearDown() override { nbase::ListFree(list); }

  void Fill(NInt count) {
    // Numbering restarts at 0 on each call, so Fill(16) followed by Fill(1) ends in 15, 0.
    for (NInt i = 0; i < count; ++i) ASSERT_EQ(N_LIST_ADD(list, i), 0) << i;
  }

  std::vector<NInt> Items() const { return {list.Items, list.Items + list.Count}; }

  // Has to start zeroed, since some tests call ListFree before the first ListInit.
  NList<NInt> list{};
};

TEST_F(ListTest, ANewListHasTheDefinedFields) {
  ASSERT_EQ(nbase::ListInit(list), 0);
  EXPECT_EQ(list.MaxCapacity, 2147483647);
  EXPECT_EQ(list.GrowthDelta, -1);
  EXPECT_EQ(list.Capacity, 16);
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.Alignment, 0);
  EXPECT_NE(list.Items, nullptr);
  // The first block is released before ListInit fills the fields again, or its address would be
  // lost.
  nbase::ListFree(list);
  ASSERT_EQ(nbase::ListInit(list, 40), 0);
  EXPECT_EQ(list.Capacity, 40);
}

TEST_F(ListTest, SixteenAddsFitAndTheSeventeenthDoubles) {
  ASSERT_EQ(nbase::ListInit(list), 0);
  NInt* const first = list.Items;
  Fill(16);
  // An unchanged address shows that the first 16 items caused no reallocation.
  EXPECT_EQ(list.Items, first);
  EXPECT_EQ(list.Capacity, 16);
  Fill(1);
  EXPECT_EQ(list.Capacity, 32);
  std::vector<NInt> expected(16);
  std::iota(expected.begin(), expected.end(), 0);
  expected.push_back(0);
  EXPECT_EQ(Items(), expected);
}

// A positive delta is the step itself; a negative one makes the step the starting capacity divided
// by its size, so 64 with -4 grows by 16 to 80. The step is added until the items fit and is not
// worked out again on the way: 33 items from a capacity of 16 need 16 + 16 + 16 = 48, where
// repeated doubling would give 64.
TEST_F(ListTest, GrowthFollowsTheDelta) {
  struct Case {
    NInt growthDelta;
    NInt capacity;
    NInt count;
    NInt added;
    NInt expectedCapacity;
  } const cases[] = {
      {-1, 16, 16, 1, 32},  {10, 16, 16, 1, 26},  {-4, 64, 64, 1, 80},
      {-1, 16, 0, 33, 48},  {-1, 16, 16, 40, 64}, {3, 16, 15, 2, 19},
      {-1, 16, 10, 6, 16},  // fits without growing
      {-32, 16, 16, 1, 17},  // a step of 16 / 32 would be 0: one element at least
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    nbase::ListFree(list);
    ASSERT_EQ(nbase::ListInit(list, c.capacity), 0);
    list.GrowthDelta = c.growthDelta;
    Fill(c.count);
    const std::vector<NInt> added(static_cast<std::size_t>(c.added), 7);
    EXPECT_EQ(N_LIST_ADD_RANGE(list, added.data(), c.added), 0) << "case " << i;
    EXPECT_EQ(list.Capacity, c.expectedCapacity) << "case " << i;
    EXPECT_EQ(list.Count, c.count + c.added) << "case " << i;
  }
}

TEST_F(ListTest, AnEmptyZeroedListGrowsToSixteen) {
  // The fields are the maximum, the growth delta, zero capacity and count, the alignment and the
  // block. A share of a zero capacity would be no step at all, yet the first add must reach 16.
  list = {INT32_MAX, -1, 0, 0, 0, nullptr};
  Fill(1);
  EXPECT_EQ(list.Capacity, 16);
}

TEST_F(ListTest, RefusedGrowthKeepsTheList) {
  // A delta of 0 forbids growth. In the second case the step leads to 32, above the maximum of 20,
  // and is refused outright: the capacity is not cut down to 20, although 17 items would fit
  // there.
  struct Case {
    NInt growthDelta;
    NInt maxCapacity;
    NResult code;
    const char16_t* message;
  } const cases[] = {
      {0, INT32_MAX, -7, u"NList is not growable"},
      {-1, 20, -12, u"N_LIST_ENSURE_CAPACITY_newCapacity is greater than NList.MaxCapacity"},
  };
  for (const Case& c : cases) {
    nbase::ListFree(list);
    ASSERT_EQ(nbase::ListInit(list), 0);
    list.GrowthDelta = c.growthDelta;
    list.MaxCapacity = c.maxCapacity;
    Fill(16);
    NInt* const items = list.Items;
    EXPECT_EQ(N_LIST_ADD(list, 99), c.code);
    EXPECT_LAST_ERROR(c.code, c.message, u"");
    EXPECT_EQ(list.Count, 16);
    EXPECT_EQ(list.Capacity, 16);
    EXPECT_EQ(list.Items, items);
    EXPECT_EQ(list.Items[15], 15);
  }
}

// Lists whose next growth passes the 32-bit range. Their blocks are never
// touched: the growth fails before any allocation.
TEST(ListOverflow, CapacityBeyondTheSignedRangeIsRefused) {
  // Every case passes 2147483647: 2^30 doubled is 2^31, and 16 plus the largest delta is
  // 2147483663. The error text speaks of a value below zero.
  struct Case {
    NInt growthDelta;
    NInt capacity;
  } const cases[] = {
      {-1, 1 << 30},           // doubling to 2^31
      {INT32_MAX, 16},         // one huge positive step
      {-1, INT32_MAX},         // already at the top
  };
  for (const Case& c : cases) {
    NList<NByte> list = {INT32_MAX, c.growthDelta, c.capacity, c.capacity, 0, nullptr};
    EXPECT_EQ(N_LIST_ADD(list, NByte{1}), -12);
    EXPECT_LAST_ERROR(-12, u"N_LIST_ENSURE_CAPACITY_newCapacity is less than zero",
                      u"N_LIST_ENSURE_CAPACITY_newCapacity");
    EXPECT_EQ(list.Capacity, c.capacity);
    EXPECT_EQ(list.Count, c.capacity);
  }
}

TEST(ListOverflow, ABlockBeyondThe32BitSizeIsOutOfMemory) {
  using Item = std::array<NByte, 16>;
  // Doubling 2^28 items gives 2^29, which still fits the count type, but at 16 bytes each that is
  // 2^33 bytes. The failure is therefore -4 for memory and not -12 for the capacity.
  NList<Item> list = {INT32_MAX, -1, 1 << 28, 1 << 28, 0, nullptr};
  EXPECT_EQ(N_LIST_ADD(list, Item{}), -4);
  EXPECT_LAST_ERROR(-4, u"Out of memory", u"");
  EXPECT_EQ(list.Capacity, 1 << 28);
  EXPECT_EQ(list.Items, nullptr);
}

TEST_F(ListTest, SetCapacityChecksAndKeepsSixteenAtLeast) {
  ASSERT_EQ(nbase::ListInit(list, 64), 0);
  EXPECT_EQ(nbase::ListSetCapacity(list, 5), 0);
  EXPECT_EQ(list.Capacity, 16);
  Fill(16);
  EXPECT_EQ(nbase::ListSetCapacity(list, 100), 0);
  EXPECT_EQ(list.Capacity, 100);
  // Makes 16 + 9 = 25 items, so a capacity of 20 is too small, and the last item, at index 24, is
  // 8.
  Fill(9);

  EXPECT_EQ(nbase::ListSetCapacity(list, 20), -12);
  EXPECT_LAST_ERROR(-12, u"value is less than NList.Count", u"");
  EXPECT_EQ(nbase::ListSetCapacity(list, -1), -12);
  EXPECT_LAST_ERROR(-12, u"value is less than zero", u"value");
  list.MaxCapacity = 200;
  EXPECT_EQ(nbase::ListSetCapacity(list, 201), -12);
  EXPECT_LAST_ERROR(-12, u"value is greater than NList.MaxCapacity", u"");
  EXPECT_EQ(list.Capacity, 100);
  EXPECT_EQ(list.Items[24], 8);
}

#if defined(GLIMRA_TEST_SEAMS)
TEST_F(ListTest, AFailedResizeKeepsTheOldBlock) {
  for (const NInt alignment : {0, 16}) {
    nbase::ListFree(list);
    // The fields are set by hand to choose the alignment. Fill then takes the list to 16 full
    // places, so that the next add has to allocate.
    list = {INT32_MAX, -1, 0, 0, alignment, nullptr};
    Fill(16);
    NInt* const items = list.Items;
    testsupport::FailCoreAllocationAt(1);
    EXPECT_EQ(N_LIST_ADD(list, 16), -4);
    EXPECT_EQ(list.Items, items);
    EXPECT_EQ(list.Capacity, 16);
    EXPECT_EQ(list.Count, 16);
    // The same list must be able to grow once allocation works again.
    Fill(1);
    EXPECT_EQ(list.Capacity, 32);
    EXPECT_EQ(list.Items[15], 15);
    if (alignment != 0) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.Items) % 16, 0u);
    }
  }
}
#endif

TEST_F(ListTest, InsertAndRemoveKeepTheOrder) {
  ASSERT_EQ(nbase::ListInit(list), 0);
  Fill(3);
  // The items go from 0, 1, 2 to 10, 0, 1, 2, then 10, 0, 11, 1, 2, and an insert at Count appends
  // 12.
  EXPECT_EQ(N_LIST_INSERT(list, 0, 10), 0);
  EXPECT_EQ(N_LIST_INSERT(list, 2, 11), 0);
  EXPECT_EQ(N_LIST_INSERT(list, list.Count, 12), 0);
  EXPECT_EQ(Items(), (std::vector<NInt>{10, 0, 11, 1, 2, 12}));
  EXPECT_EQ(N_LIST_REMOVE_AT(list, 1), 0);
  // After the item at 1 is gone the list is 10, 11, 1, 2, 12, so two items from index 2 are the 1
  // and the 2.
  EXPECT_EQ(N_LIST_REMOVE_RANGE(list, 2, 2), 0);
  EXPECT_EQ(Items(), (std::vector<NInt>{10, 11, 12}));
  EXPECT_EQ(N_LIST_REMOVE_RANGE(list, 0, 3), 0);
  EXPECT_EQ(list.Count, 0);
}

// Failure texts quote the caller's expressions.
struct Record {
  NList<NInt> Features;
};

constexpr NInt kSomeItems[] = {1, 2};

TEST_F(ListTest, FailureTextsQuoteTheExpressions) {
  ASSERT_EQ(nbase::ListInit(list), 0);
  Fill(4);
  // Static, so that the lambdas can use them without a capture; a lambda with a capture would not
  // convert to the Operation pointer. With four items in the list, 4 is one past the last index
  // but still a valid position, so the position checks need 5 to fail.
  static constexpr NInt index = 4, i = 5, j = 2;
  using Operation = NResult (*)(NList<NInt>&);
  // Values below zero are recorded with the expression as the parameter name; values that are too
  // large for the list leave that name empty.
  struct Case {
    Operation operation;
    const char16_t* message;
    const char16_t* paramName;
  } const cases[] = {
      {[](NList<NInt>& l) { return N_LIST_CHECK_INDEX(l, index - 5); },
       u"index - 5 is less than zero", u"index - 5"},
      {[](NList<NInt>& l) { return N_LIST_CHECK_INDEX(l, index); },
       u"index is greater than or equal to NList.Count", u""},
      {[](NList<NInt>& l) { return N_LIST_CHECK_POSITION(l, index + 1); },
       u"index + 1 is greater than NList.Count", u""},
      {[](NList<NInt>& l) { return N_LIST_REMOVE_AT(l, index); },
       u"index is greater than or equal to NList.Count", u""},
      {[](NList<NInt>& l) { return N_LIST_INSERT(l, index + 1, 0); },
       u"index + 1 is greater than NList.Count", u""},
      {[](NList<NInt>& l) { return N_LIST_CHECK_RANGE(l, i - j, j); },
       u"i - j plus j is greater than NList.Count", u""},
      {[](NList<NInt>& l) { return N_LIST_CHECK_RANGE(l, i, j - i); },
       u"i is greater than NList.Count", u""},
      {[](NList<NInt>& l) { return N_LIST_CHECK_RANGE(l, j, j - i); }, u"j - i is less than zero",
       u"j - i"},
      {[](NList<NInt>& l) { return N_LIST_REMOVE_RANGE(l, i - j, j); },
       u"i - j plus j is greater than NList.Count", u""},
      {[](NList<NInt>& l) { return N_LIST_ADD_RANGE(l, kSomeItems, j - i); },
       u"j - i is less than zero", u"j - i"},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(cases[k].operation(list), -12);
    EXPECT_LAST_ERROR(-12, cases[k].message, cases[k].paramName);
  }
  EXPECT_EQ(Items(), (std::vector<NInt>{0, 1, 2, 3}));

  Record record{};
  Record* pRecord = &record;
  // An impossible count makes the add fail before anything is stored. The brackets in the expected
  // text surround the list expression as the caller wrote it.
  record.Features.Count = -1;
  EXPECT_EQ(N_LIST_ADD(pRecord->Features, 1), -12);
  EXPECT_LAST_ERROR(-12, u"(pRecord->Features).Count is less than zero",
                    u"(pRecord->Features).Count");
}

}  // namespace
