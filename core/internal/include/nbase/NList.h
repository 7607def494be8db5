// The two growable containers kept inside objects: NList, a typed array with
// a count, and NBuffer, a block of plain units whose length its user keeps.
//
// Every library reads their fields in place, so the field order is fixed.
// Their operations are templates instantiated where they are used. Growth is
// computed in 64 bits, so that no step can wrap; a container changes only
// after its new block exists.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "nbase/NCheck.h"
#include "NMemory.h"

template <typename T>
struct NList {
  NInt MaxCapacity;
  // 0: not growable; d > 0: grows by d; -d: grows by Capacity / d.
  NInt GrowthDelta;
  NInt Capacity;
  NInt Count;
  // 0 for a plain block, else the alignment of an aligned block.
  NInt Alignment;
  T* Items;
};

template <typename T>
struct NBuffer {
  NUInt MaxLength;
  NInt GrowthDelta;
  NUInt Capacity;
  NUInt Alignment;
  T* Data;
};

namespace nbase {

inline constexpr NInt kListMinCapacity = 16;

// The -12 failure texts about one index or count expression, made from its
// source text by N_LIST_EXPRESSION.
struct ListExpression {
  const NWChar* text;
  const NWChar* isNegative;
  const NWChar* isNotBelowCount;
  const NWChar* isAboveCount;
};

namespace list_detail {

// The capacity reached by growing from capacity in whole steps until it holds
// needed units (needed > capacity). A negative delta -d makes each step
// capacity / d of the capacity before growing, and at least one unit, so that
// an empty or tiny block still grows.
constexpr NLong GrownCapacity(NLong capacity, NInt growthDelta, NLong needed) {
  const NLong step =
      growthDelta > 0 ? growthDelta : std::max<NLong>(capacity / -NLong{growthDelta}, 1);
  const NLong steps = (needed - capacity + step - 1) / step;
  return capacity + steps * step;
}

// Replaces *pBlock by a block of unitCount units that keeps the first
// keepCount. On failure the old block is still in place and valid.
inline NResult ResizeBlock(void** pBlock, NULong unitCount, std::size_t unitSize, NUInt alignment,
                           NULong keepCount) {
  if (unitCount > UINT32_MAX / unitSize) return Fail(N_E_OUT_OF_MEMORY);
  const auto size = static_cast<NSizeType>(unitCount * unitSize);
  if (alignment == 0) {
    N_CHECK(NReAlloc(pBlock, size));
    return N_OK;
  }
  void* block = nullptr;
  N_CHECK(NAlignedOffsetAlloc(size, alignment, 0, &block));
  NCopy(block, *pBlock, static_cast<NSizeType>(keepCount * unitSize));
  NAlignedFree(*pBlock);
  *pBlock = block;
  return N_OK;
}

// Gives a list's or buffer's block room for capacity units, 16 at least,
// keeping the first keepCount. Block and capacity change only on success.
template <typename T, typename Capacity>
NResult Resize(T*& items, Capacity& currentCapacity, NULong capacity, NUInt alignment,
               NULong keepCount) {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");
  capacity = std::max<NULong>(capacity, kListMinCapacity);
  if (capacity == static_cast<NULong>(currentCapacity)) return N_OK;
  void* block = items;
  N_CHECK(ResizeBlock(&block, capacity, sizeof(T), alignment, keepCount));
  items = static_cast<T*>(block);
  currentCapacity = static_cast<Capacity>(capacity);
  return N_OK;
}

inline void FreeBlock(void* block, NUInt alignment) {
  if (alignment != 0) {
    NAlignedFree(block);
  } else {
    NFree(block);
  }
}

}  // namespace list_detail

// Sets the capacity to capacity (16 at least), keeping the elements.
template <typename T>
NResult ListResize(NList<T>& list, NLong capacity) {
  return list_detail::Resize(list.Items, list.Capacity, static_cast<NULong>(capacity),
                             static_cast<NUInt>(list.Alignment), static_cast<NULong>(list.Count));
}

// A new list of initialCapacity elements, 16 at least.
template <typename T>
NResult ListInit(NList<T>& list, NInt initialCapacity = kListMinCapacity) {
  list = NList<T>{INT32_MAX, -1, 0, 0, 0, nullptr};
  return ListResize(list, std::max(initialCapacity, kListMinCapacity));
}

// Frees the block; the owner releases what the elements hold first.
template <typename T>
void ListFree(NList<T>& list) {
  list_detail::FreeBlock(list.Items, static_cast<NUInt>(list.Alignment));
  list.Items = nullptr;
  list.Capacity = 0;
  list.Count = 0;
}

// Makes room for newCount elements, growing by the list's rule.
template <typename T>
NResult ListEnsureCapacity(NList<T>& list, NLong newCount) {
  NLong newCapacity = list.Capacity;
  if (newCount > list.Capacity) {
    if (list.GrowthDelta == 0) return Fail(N_E_INVALID_OPERATION, u"NList is not growable");
    // Growth never ends below newCount, so a count beyond the range skips it.
    newCapacity = newCount > INT32_MAX
                      ? newCount
                      : list_detail::GrownCapacity(list.Capacity, list.GrowthDelta, newCount);
  }
  // A capacity beyond the 32-bit range is where a 32-bit computation would
  // have wrapped below zero.
  if (newCapacity < 0 || newCapacity > INT32_MAX) {
    return Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"N_LIST_ENSURE_CAPACITY_newCapacity is less than zero",
                u"N_LIST_ENSURE_CAPACITY_newCapacity");
  }
  if (newCapacity < list.Count) {
    return Fail(N_E_ARGUMENT_OUT_OF_RANGE,
                u"N_LIST_ENSURE_CAPACITY_newCapacity is less than NList.Count");
  }
  if (newCapacity > list.MaxCapacity) {
    return Fail(N_E_ARGUMENT_OUT_OF_RANGE,
                u"N_LIST_ENSURE_CAPACITY_newCapacity is greater than NList.MaxCapacity");
  }
  return ListResize(list, newCapacity);
}

// The set-capacity operation that list-owning objects export.
template <typename T>
NResult ListSetCapacity(NList<T>& list, NInt value) {
  if (value < 0) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"value is less than zero", u"value");
  if (value < list.Count) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"value is less than NList.Count");
  if (value > list.MaxCapacity) {
    return Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"value is greater than NList.MaxCapacity");
  }
  return ListResize(list, value);
}

// An element index: 0 to count - 1.
inline NResult CheckListIndex(NInt count, NLong index, const ListExpression& expression) {
  if (index < 0) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, expression.isNegative, expression.text);
  if (index >= count) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, expression.isNotBelowCount);
  return N_OK;
}

// An insert position or the start of a range: 0 to count.
inline NResult CheckListPosition(NInt count, NLong index, const ListExpression& expression) {
  if (index < 0) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, expression.isNegative, expression.text);
  if (index > count) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, expression.isAboveCount);
  return N_OK;
}

// A range of length elements from start, inside 0 to count.
inline NResult CheckListRange(NInt count, NLong start, NLong length,
                              const ListExpression& startExpression,
                              const ListExpression& lengthExpression, const NWChar* endText) {
  N_CHECK(CheckListPosition(count, start, startExpression));
  if (length < 0) {
    return Fail(N_E_ARGUMENT_OUT_OF_RANGE, lengthExpression.isNegative, lengthExpression.text);
  }
  if (start + length > count) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, endText);
  return N_OK;
}

inline NResult CheckCountNotNegative(NLong count, const ListExpression& expression) {
  if (count < 0) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, expression.isNegative, expression.text);
  return N_OK;
}

template <typename T>
NResult ListAdd(NList<T>& list, const T& item, const ListExpression& listCount) {
  N_CHECK(CheckCountNotNegative(list.Count, listCount));
  N_CHECK(ListEnsureCapacity(list, NLong{list.Count} + 1));
  list.Items[list.Count++] = item;
  return N_OK;
}

// Appends count elements copied from items.
template <typename T>
NResult ListAddRange(NList<T>& list, const T* items, NInt count, const ListExpression& listCount,
                     const ListExpression& countExpression) {
  N_CHECK(CheckCountNotNegative(list.Count, listCount));
  N_CHECK(CheckCountNotNegative(count, countExpression));
  if (count != 0) N_CHECK_NOT_NULL(items);
  N_CHECK(ListEnsureCapacity(list, NLong{list.Count} + count));
  std::copy_n(items, count, list.Items + list.Count);
  list.Count += count;
  return N_OK;
}

template <typename T>
NResult ListInsert(NList<T>& list, NInt index, const T& item, const ListExpression& listCount,
                   const ListExpression& indexExpression) {
  N_CHECK(CheckListPosition(list.Count, index, indexExpression));
  N_CHECK(CheckCountNotNegative(list.Count, listCount));
  N_CHECK(ListEnsureCapacity(list, NLong{list.Count} + 1));
  std::copy_backward(list.Items + index, list.Items + list.Count, list.Items + list.Count + 1);
  list.Items[index] = item;
  ++list.Count;
  return N_OK;
}

// Removes length elements from start; the owner releases what they hold first.
template <typename T>
NResult ListRemoveRange(NList<T>& list, NInt start, NInt length,
                        const ListExpression& startExpression,
                        const ListExpression& lengthExpression, const NWChar* endText) {
  N_CHECK(CheckListRange(list.Count, start, length, startExpression, lengthExpression, endText));
  std::copy(list.Items + start + length, list.Items + list.Count, list.Items + start);
  list.Count -= length;
  return N_OK;
}

template <typename T>
NResult ListRemoveAt(NList<T>& list, NInt index, const ListExpression& indexExpression) {
  N_CHECK(CheckListIndex(list.Count, index, indexExpression));
  std::copy(list.Items + index + 1, list.Items + list.Count, list.Items + index);
  --list.Count;
  return N_OK;
}

// Sets the capacity to capacity units (16 at least), keeping the units that
// fit.
template <typename T>
NResult BufferResize(NBuffer<T>& buffer, NULong capacity) {
  return list_detail::Resize(buffer.Data, buffer.Capacity, capacity, buffer.Alignment,
                             std::min<NULong>(capacity, buffer.Capacity));
}

// Frees the block and leaves the buffer empty.
template <typename T>
void BufferFree(NBuffer<T>& buffer) {
  list_detail::FreeBlock(buffer.Data, buffer.Alignment);
  buffer.Data = nullptr;
  buffer.Capacity = 0;
}

// Makes room for length + extra units, where length is the user's length.
template <typename T>
NResult BufferEnsureLength(NBuffer<T>& buffer, NULong length, NULong extra) {
  static constexpr const NWChar* kTooLong =
      u"N_BUFFER_ENSURE_LENGTH_newLength is greater than NBuffer.MaxLength";
  NULong needed = 0;
  const bool wraps = __builtin_add_overflow(length, extra, &needed);
  // Room that is there is used as it is: a block smaller than 16 units may be
  // a caller's, which must never be reallocated.
  if (!wraps && needed <= buffer.Capacity) return N_OK;
  if (buffer.GrowthDelta == 0) return Fail(N_E_INVALID_OPERATION, u"NBuffer is not growable");
  // Growing never ends below what is needed, so a need beyond the limit fails
  // without computing the steps.
  if (wraps || needed > buffer.MaxLength) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, kTooLong);
  const auto newCapacity = static_cast<NULong>(
      list_detail::GrownCapacity(buffer.Capacity, buffer.GrowthDelta, static_cast<NLong>(needed)));
  if (newCapacity > buffer.MaxLength) return Fail(N_E_ARGUMENT_OUT_OF_RANGE, kTooLong);
  return BufferResize(buffer, newCapacity);
}

}  // namespace nbase

// The failure texts of an index or count expression, from its source text.
#define N_LIST_EXPRESSION(expression)                                              \
  (::nbase::ListExpression{u"" #expression, u"" #expression " is less than zero",  \
                           u"" #expression " is greater than or equal to NList.Count", \
                           u"" #expression " is greater than NList.Count"})

// Operations whose failure texts quote the caller's expressions, for example
// "index is greater than or equal to NList.Count" or
// "(pRecord->Features).Count is less than zero". Each evaluates to an NResult.
#define N_LIST_CHECK_INDEX(list, index) \
  ::nbase::CheckListIndex((list).Count, (index), N_LIST_EXPRESSION(index))
#define N_LIST_CHECK_POSITION(list, index) \
  ::nbase::CheckListPosition((list).Count, (index), N_LIST_EXPRESSION(index))
#define N_LIST_CHECK_RANGE(list, start, length)                                        \
  ::nbase::CheckListRange((list).Count, (start), (length), N_LIST_EXPRESSION(start),   \
                          N_LIST_EXPRESSION(length),                                   \
                          u"" #start " plus " #length " is greater than NList.Count")
#define N_LIST_ADD(list, item) ::nbase::ListAdd((list), (item), N_LIST_EXPRESSION((list).Count))
#define N_LIST_ADD_RANGE(list, items, count) \
  ::nbase::ListAddRange((list), (items), (count), N_LIST_EXPRESSION((list).Count), \
                        N_LIST_EXPRESSION(count))
#define N_LIST_INSERT(list, index, item) \
  ::nbase::ListInsert((list), (index), (item), N_LIST_EXPRESSION((list).Count), \
                      N_LIST_EXPRESSION(index))
#define N_LIST_REMOVE_AT(list, index) \
  ::nbase::ListRemoveAt((list), (index), N_LIST_EXPRESSION(index))
#define N_LIST_REMOVE_RANGE(list, start, length)                                        \
  ::nbase::ListRemoveRange((list), (start), (length), N_LIST_EXPRESSION(start),         \
                           N_LIST_EXPRESSION(length),                                   \
                           u"" #start " plus " #length " is greater than NList.Count")
