// The NFRecord exports on its cores, deltas and double cores: three families
// of the same ten operations. Each clears the thread's error record first.
#include <algorithm>

#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"

using nrec::AsFingerRecord;

namespace {

// Left undefined on purpose of the language rule: an item type without a specialization below
// fails to compile.
template <typename Item>
struct PointFamily;

template <>
struct PointFamily<NFCore> {
  // A pointer to member, so the templates below can reach the right list in any record without a
  // switch on the item type.
  static constexpr NList<NFCore> NFRecord::*list = &NFRecord::Cores;
  // RemovePoint then leaves a bad index to the list macro.
  static constexpr bool kRemoveTellsIndex = true;
};

template <>
struct PointFamily<NFDelta> {
  static constexpr NList<NFDelta> NFRecord::*list = &NFRecord::Deltas;
  static constexpr bool kRemoveTellsIndex = true;
};

// Removing a double core refuses a bad index without a text.
template <>
struct PointFamily<NFDoubleCore> {
  static constexpr NList<NFDoubleCore> NFRecord::*list = &NFRecord::DoubleCores;
  static constexpr bool kRemoveTellsIndex = false;
};

// Use only after BeginExport has passed, since the handle is not tested here.
template <typename Item>
NList<Item>& PointsOf(HNFRecord hRecord) {
  return AsFingerRecord(hRecord)->*PointFamily<Item>::list;
}

// The error record cleared and the handle tested, as every export begins.
NResult BeginExport(HNFRecord hRecord) {
  // The reset has to come first, or it would wipe the error that the handle test records.
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  return N_OK;
}

// The same with a pointer argument, which must not be NULL.
NResult BeginExport(HNFRecord hRecord, const void* pointer, const NWChar* name) {
  // The handle goes first, so when both arguments are bad the caller hears about the handle.
  N_CHECK(BeginExport(hRecord));
  return pointer != nullptr ? N_OK : nbase::Fail(N_E_ARGUMENT_NULL, nullptr, name);
}

// The item type appears in no argument here, so callers must name it, as in GetPointCount<NFCore>.
template <typename Item>
NResult GetPointCount(HNFRecord hRecord, NInt* pValue) {
  N_CHECK(BeginExport(hRecord, pValue, u"pValue"));
  *pValue = PointsOf<Item>(hRecord).Count;
  return N_OK;
}

template <typename Item>
NResult GetPoint(HNFRecord hRecord, NInt index, Item* pItem, const NWChar* itemName) {
  // The pointer is tested before the index, and nothing is written to pItem if either test fails.
  N_CHECK(BeginExport(hRecord, pItem, itemName));
  const NList<Item>& points = PointsOf<Item>(hRecord);
  N_CHECK(N_LIST_CHECK_INDEX(points, index));
  *pItem = points.Items[index];
  return N_OK;
}

template <typename Item>
NResult SetPoint(HNFRecord hRecord, NInt index, const Item* pItem, const NWChar* itemName) {
  N_CHECK(BeginExport(hRecord, pItem, itemName));
  // The item is judged against the record it goes into, and before the index, so a bad item at a
  // bad index is reported as a bad item. The old point stays until both tests pass.
  N_CHECK(nrec::ValidateItem(*AsFingerRecord(hRecord), *pItem));
  NList<Item>& points = PointsOf<Item>(hRecord);
  N_CHECK(N_LIST_CHECK_INDEX(points, index));
  points.Items[index] = *pItem;
  return N_OK;
}

// No array length is passed: arItems must have room for Count items, which the matching count
// export gives. A null array is refused even when the list is empty.
template <typename Item>
NResult GetPoints(HNFRecord hRecord, Item* arItems, const NWChar* arrayName) {
  N_CHECK(BeginExport(hRecord, arItems, arrayName));
  const NList<Item>& points = PointsOf<Item>(hRecord);
  std::copy_n(points.Items, points.Count, arItems);
  return N_OK;
}

// The number of slots allocated, which can be larger than the count.
template <typename Item>
NResult GetPointCapacity(HNFRecord hRecord, NInt* pValue) {
  N_CHECK(BeginExport(hRecord, pValue, u"pValue"));
  *pValue = PointsOf<Item>(hRecord).Capacity;
  return N_OK;
}

template <typename Item>
NResult SetPointCapacity(HNFRecord hRecord, NInt value) {
  N_CHECK(BeginExport(hRecord));
  // ListSetCapacity judges the value; nothing is tested here beyond the handle.
  N_CHECK(nbase::ListSetCapacity(PointsOf<Item>(hRecord), value));
  return N_OK;
}

// index(points) gives the position once the checks before it have passed.
template <typename Item, typename Index>
NResult InsertPoint(HNFRecord hRecord, Index index, const Item* pItem, const NWChar* itemName) {
  N_CHECK(BeginExport(hRecord, pItem, itemName));
  const NFRecord& record = *AsFingerRecord(hRecord);
  // The order of tests decides which error is seen: the item first, then a full list, then the
  // position.
  N_CHECK(nrec::ValidateItem(record, *pItem));
  NList<Item>& points = PointsOf<Item>(hRecord);
  // The limit depends on whether the record is a palm. With a limit of n, a list of n - 1 points
  // still takes one and a list of n refuses.
  if (points.Count >= nrec::MaxPointCount(nrec::IsPalmRecord(record))) {
    return nbase::Fail(N_E_INVALID_OPERATION);
  }
  // The position is computed only now, when the handle is known to be good. The last two arguments
  // supply the expressions for the list's error report.
  N_CHECK(nbase::ListInsert(points, index(points), *pItem, N_LIST_EXPRESSION((points).Count),
                            N_LIST_EXPRESSION(index)));
  return N_OK;
}

// Passes a function instead of a number, because reading Count up front would use the handle
// before it is tested. A list of 3 points gets the new one at position 3.
template <typename Item>
NResult AddPoint(HNFRecord hRecord, const Item* pItem, const NWChar* itemName) {
  return InsertPoint(
      hRecord, [](const NList<Item>& points) { return points.Count; }, pItem, itemName);
}

// The given index is returned unchanged, so ListInsert is what tests its range.
template <typename Item>
NResult InsertPointAt(HNFRecord hRecord, NInt index, const Item* pItem, const NWChar* itemName) {
  return InsertPoint(
      hRecord, [index](const NList<Item>&) { return index; }, pItem, itemName);
}

template <typename Item>
NResult RemovePoint(HNFRecord hRecord, NInt index) {
  N_CHECK(BeginExport(hRecord));
  NList<Item>& points = PointsOf<Item>(hRecord);
  // With 3 points, 0 to 2 pass and -1 or 3 is refused here, before the macro can add its own
  // report. A good index takes the same path in all families.
  if (!PointFamily<Item>::kRemoveTellsIndex && (index < 0 || index >= points.Count)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  N_CHECK(N_LIST_REMOVE_AT(points, index));
  return N_OK;
}

template <typename Item>
NResult ClearPoints(HNFRecord hRecord) {
  N_CHECK(BeginExport(hRecord));
  // Only the count drops; the storage and capacity stay for later points.
  PointsOf<Item>(hRecord).Count = 0;
  return N_OK;
}

}  // namespace

// From here on each export only picks the item type and the argument name used in errors; the
// rules are in the templates above.
NResult NFRecordGetCoreCount(HNFRecord hRecord, NInt* pValue) {
  return GetPointCount<NFCore>(hRecord, pValue);
}

// The item type is deduced from pCore, so it need not be named.
NResult NFRecordGetCore(HNFRecord hRecord, NInt index, NFCore* pCore) {
  return GetPoint(hRecord, index, pCore, u"pCore");
}

NResult NFRecordSetCore(HNFRecord hRecord, NInt index, const NFCore* pCore) {
  return SetPoint(hRecord, index, pCore, u"pCore");
}

// Call NFRecordGetCoreCount first to size arCores.
NResult NFRecordGetCores(HNFRecord hRecord, NFCore* arCores) {
  return GetPoints(hRecord, arCores, u"arCores");
}

NResult NFRecordGetCoreCapacity(HNFRecord hRecord, NInt* pValue) {
  return GetPointCapacity<NFCore>(hRecord, pValue);
}

NResult NFRecordSetCoreCapacity(HNFRecord hRecord, NInt value) {
  return SetPointCapacity<NFCore>(hRecord, value);
}

// Subject to the same limit and item test as NFRecordInsertCore, since both end in InsertPoint.
NResult NFRecordAddCore(HNFRecord hRecord, const NFCore* pCore) {
  return AddPoint(hRecord, pCore, u"pCore");
}

NResult NFRecordInsertCore(HNFRecord hRecord, NInt index, const NFCore* pCore) {
  return InsertPointAt(hRecord, index, pCore, u"pCore");
}

NResult NFRecordRemoveCore(HNFRecord hRecord, NInt index) {
  return RemovePoint<NFCore>(hRecord, index);
}

// Use NFRecordSetCoreCapacity afterwards if the capacity should change too.
NResult NFRecordClearCores(HNFRecord hRecord) { return ClearPoints<NFCore>(hRecord); }

NResult NFRecordGetDeltaCount(HNFRecord hRecord, NInt* pValue) {
  return GetPointCount<NFDelta>(hRecord, pValue);
}

NResult NFRecordGetDelta(HNFRecord hRecord, NInt index, NFDelta* pDelta) {
  return GetPoint(hRecord, index, pDelta, u"pDelta");
}

// Replaces a delta in place, so the limit on the number of points is not consulted.
NResult NFRecordSetDelta(HNFRecord hRecord, NInt index, const NFDelta* pDelta) {
  return SetPoint(hRecord, index, pDelta, u"pDelta");
}

NResult NFRecordGetDeltas(HNFRecord hRecord, NFDelta* arDeltas) {
  return GetPoints(hRecord, arDeltas, u"arDeltas");
}

NResult NFRecordGetDeltaCapacity(HNFRecord hRecord, NInt* pValue) {
  return GetPointCapacity<NFDelta>(hRecord, pValue);
}

NResult NFRecordSetDeltaCapacity(HNFRecord hRecord, NInt value) {
  return SetPointCapacity<NFDelta>(hRecord, value);
}

NResult NFRecordAddDelta(HNFRecord hRecord, const NFDelta* pDelta) {
  return AddPoint(hRecord, pDelta, u"pDelta");
}

// An index equal to the count appends, which is the position NFRecordAddDelta uses.
NResult NFRecordInsertDelta(HNFRecord hRecord, NInt index, const NFDelta* pDelta) {
  return InsertPointAt(hRecord, index, pDelta, u"pDelta");
}

NResult NFRecordRemoveDelta(HNFRecord hRecord, NInt index) {
  return RemovePoint<NFDelta>(hRecord, index);
}

NResult NFRecordClearDeltas(HNFRecord hRecord) { return ClearPoints<NFDelta>(hRecord); }

NResult NFRecordGetDoubleCoreCount(HNFRecord hRecord, NInt* pValue) {
  return GetPointCount<NFDoubleCore>(hRecord, pValue);
}

NResult NFRecordGetDoubleCore(HNFRecord hRecord, NInt index, NFDoubleCore* pDoubleCore) {
  return GetPoint(hRecord, index, pDoubleCore, u"pDoubleCore");
}

NResult NFRecordSetDoubleCore(HNFRecord hRecord, NInt index, const NFDoubleCore* pDoubleCore) {
  return SetPoint(hRecord, index, pDoubleCore, u"pDoubleCore");
}

// arDoubleCores needs room for as many items as NFRecordGetDoubleCoreCount reports.
NResult NFRecordGetDoubleCores(HNFRecord hRecord, NFDoubleCore* arDoubleCores) {
  return GetPoints(hRecord, arDoubleCores, u"arDoubleCores");
}

NResult NFRecordGetDoubleCoreCapacity(HNFRecord hRecord, NInt* pValue) {
  return GetPointCapacity<NFDoubleCore>(hRecord, pValue);
}

NResult NFRecordSetDoubleCoreCapacity(HNFRecord hRecord, NInt value) {
  return SetPointCapacity<NFDoubleCore>(hRecord, value);
}

NResult NFRecordAddDoubleCore(HNFRecord hRecord, const NFDoubleCore* pDoubleCore) {
  return AddPoint(hRecord, pDoubleCore, u"pDoubleCore");
}

NResult NFRecordInsertDoubleCore(HNFRecord hRecord, NInt index, const NFDoubleCore* pDoubleCore) {
  return InsertPointAt(hRecord, index, pDoubleCore, u"pDoubleCore");
}

// The one removal that tests the index itself, as kRemoveTellsIndex is false for this family.
NResult NFRecordRemoveDoubleCore(HNFRecord hRecord, NInt index) {
  return RemovePoint<NFDoubleCore>(hRecord, index);
}

NResult NFRecordClearDoubleCores(HNFRecord hRecord) { return ClearPoints<NFDoubleCore>(hRecord); }
