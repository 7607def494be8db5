// The NFRecord exports on its cores, deltas and double cores: three families
// of the same ten operations. Each clears the thread's error record first.
#include <algorithm>

#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"

using nrec::AsFingerRecord;

namespace {

template <typename Item>
struct PointFamily;

template <>
struct PointFamily<NFCore> {
  static constexpr NList<NFCore> NFRecord::*list = &NFRecord::Cores;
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

template <typename Item>
NList<Item>& PointsOf(HNFRecord hRecord) {
  return AsFingerRecord(hRecord)->*PointFamily<Item>::list;
}

// The error record cleared and the handle tested, as every export begins.
NResult BeginExport(HNFRecord hRecord) {
  NErrorReset();
  N_CHECK_HANDLE(hRecord, NFRecordTypeOf());
  return N_OK;
}

// The same with a pointer argument, which must not be NULL.
NResult BeginExport(HNFRecord hRecord, const void* pointer, const NWChar* name) {
  N_CHECK(BeginExport(hRecord));
  return pointer != nullptr ? N_OK : nbase::Fail(N_E_ARGUMENT_NULL, nullptr, name);
}

template <typename Item>
NResult GetPointCount(HNFRecord hRecord, NInt* pValue) {
  N_CHECK(BeginExport(hRecord, pValue, u"pValue"));
  *pValue = PointsOf<Item>(hRecord).Count;
  return N_OK;
}

template <typename Item>
NResult GetPoint(HNFRecord hRecord, NInt index, Item* pItem, const NWChar* itemName) {
  N_CHECK(BeginExport(hRecord, pItem, itemName));
  const NList<Item>& points = PointsOf<Item>(hRecord);
  N_CHECK(N_LIST_CHECK_INDEX(points, index));
  *pItem = points.Items[index];
  return N_OK;
}

template <typename Item>
NResult SetPoint(HNFRecord hRecord, NInt index, const Item* pItem, const NWChar* itemName) {
  N_CHECK(BeginExport(hRecord, pItem, itemName));
  N_CHECK(nrec::ValidateItem(*AsFingerRecord(hRecord), *pItem));
  NList<Item>& points = PointsOf<Item>(hRecord);
  N_CHECK(N_LIST_CHECK_INDEX(points, index));
  points.Items[index] = *pItem;
  return N_OK;
}

template <typename Item>
NResult GetPoints(HNFRecord hRecord, Item* arItems, const NWChar* arrayName) {
  N_CHECK(BeginExport(hRecord, arItems, arrayName));
  const NList<Item>& points = PointsOf<Item>(hRecord);
  std::copy_n(points.Items, points.Count, arItems);
  return N_OK;
}

template <typename Item>
NResult GetPointCapacity(HNFRecord hRecord, NInt* pValue) {
  N_CHECK(BeginExport(hRecord, pValue, u"pValue"));
  *pValue = PointsOf<Item>(hRecord).Capacity;
  return N_OK;
}

template <typename Item>
NResult SetPointCapacity(HNFRecord hRecord, NInt value) {
  N_CHECK(BeginExport(hRecord));
  N_CHECK(nbase::ListSetCapacity(PointsOf<Item>(hRecord), value));
  return N_OK;
}

// index(points) gives the position once the checks before it have passed.
template <typename Item, typename Index>
NResult InsertPoint(HNFRecord hRecord, Index index, const Item* pItem, const NWChar* itemName) {
  N_CHECK(BeginExport(hRecord, pItem, itemName));
  const NFRecord& record = *AsFingerRecord(hRecord);
  N_CHECK(nrec::ValidateItem(record, *pItem));
  NList<Item>& points = PointsOf<Item>(hRecord);
  if (points.Count >= nrec::MaxPointCount(nrec::IsPalmRecord(record))) {
    return nbase::Fail(N_E_INVALID_OPERATION);
  }
  N_CHECK(nbase::ListInsert(points, index(points), *pItem, N_LIST_EXPRESSION((points).Count),
                            N_LIST_EXPRESSION(index)));
  return N_OK;
}

template <typename Item>
NResult RemovePoint(HNFRecord hRecord, NInt index) {
  N_CHECK(BeginExport(hRecord));
  NList<Item>& points = PointsOf<Item>(hRecord);
  if (!PointFamily<Item>::kRemoveTellsIndex && (index < 0 || index >= points.Count)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  N_CHECK(N_LIST_REMOVE_AT(points, index));
  return N_OK;
}

template <typename Item>
NResult ClearPoints(HNFRecord hRecord) {
  N_CHECK(BeginExport(hRecord));
  PointsOf<Item>(hRecord).Count = 0;
  return N_OK;
}

}  // namespace

// The ten exports of one family, for example NFRecordGetCoreCount to
// NFRecordClearCores over NFCore.
#define NREC_POINT_EXPORTS(Name, Plural, Item, pItem, arItems)                               \
  NResult NFRecordGet##Name##Count(HNFRecord hRecord, NInt* pValue) {                        \
    return GetPointCount<Item>(hRecord, pValue);                                             \
  }                                                                                          \
  NResult NFRecordGet##Name(HNFRecord hRecord, NInt index, Item* pItem) {                    \
    return GetPoint(hRecord, index, pItem, u"" #pItem);                                      \
  }                                                                                          \
  NResult NFRecordSet##Name(HNFRecord hRecord, NInt index, const Item* pItem) {              \
    return SetPoint(hRecord, index, pItem, u"" #pItem);                                      \
  }                                                                                          \
  NResult NFRecordGet##Plural(HNFRecord hRecord, Item* arItems) {                            \
    return GetPoints(hRecord, arItems, u"" #arItems);                                        \
  }                                                                                          \
  NResult NFRecordGet##Name##Capacity(HNFRecord hRecord, NInt* pValue) {                     \
    return GetPointCapacity<Item>(hRecord, pValue);                                          \
  }                                                                                          \
  NResult NFRecordSet##Name##Capacity(HNFRecord hRecord, NInt value) {                       \
    return SetPointCapacity<Item>(hRecord, value);                                           \
  }                                                                                          \
  NResult NFRecordAdd##Name(HNFRecord hRecord, const Item* pItem) {                          \
    return InsertPoint(                                                                      \
        hRecord, [](const NList<Item>& points) { return points.Count; }, pItem, u"" #pItem); \
  }                                                                                          \
  NResult NFRecordInsert##Name(HNFRecord hRecord, NInt index, const Item* pItem) {           \
    return InsertPoint(                                                                      \
        hRecord, [index](const NList<Item>&) { return index; }, pItem, u"" #pItem);          \
  }                                                                                          \
  NResult NFRecordRemove##Name(HNFRecord hRecord, NInt index) {                              \
    return RemovePoint<Item>(hRecord, index);                                                \
  }                                                                                          \
  NResult NFRecordClear##Plural(HNFRecord hRecord) { return ClearPoints<Item>(hRecord); }

NREC_POINT_EXPORTS(Core, Cores, NFCore, pCore, arCores)
NREC_POINT_EXPORTS(Delta, Deltas, NFDelta, pDelta, arDeltas)
NREC_POINT_EXPORTS(DoubleCore, DoubleCores, NFDoubleCore, pDoubleCore, arDoubleCores)
