/*
 * Turns several stored records into one by choosing a base record, reading all of them back, and
 * merging their minutiae into a new record with the base's frame. The steps depend on each other:
 * the merge fills the minutiae and their member arrays, the ridge count type then gives them
 * neighbours, and only after that can the inputs vote on the ridge counts. Singular points and
 * block orientations are taken from the base alone. Handles and lists belong to owners on the
 * stack, so a failure at any step frees them, and the caller receives the record only after the
 * last step succeeds.
 */
#include "finger/generalisation/GeneralizeRecords.h"

#include <cstring>

#include "nbase/NCheck.h"
#include "biorecords/NFRecordLayout.h"
#include "NMemory.h"
#include "common/ObjectOwner.h"
#include "finger/generalisation/MergeMinutiae.h"
#include "finger/generalisation/RidgeCountVote.h"
#include "finger/instance/NFExtractorObject.h"
#include "finger/quality/StoredRecord.h"

namespace nfe {

namespace {

// Reads the handle as a pointer to the record's own fields, so it must be the handle of an
// NFRecord.
NFRecord& FieldsOf(HNObject hRecord) { return *reinterpret_cast<NFRecord*>(hRecord); }

// The base, or -1 when some pair did not match.
NInt ChooseBase(NInt n, const PairMatches& matches) {
  // Each score counts for both records of its pair. Scores of 10 and 12 between records 0 and 1,
  // 20 and 18 between 0 and 2, and 30 and 30 between 1 and 2 give totals of 60, 82 and 98, so
  // record 2 is the base. On a tie the lower index stays.
  std::int64_t totals[kMaxGeneralizedRecords] = {};
  for (NInt i = 0; i < n; ++i) {
    for (NInt j = 0; j < n; ++j) {
      if (i == j) continue;
      if (matches.scores[i][j] == 0) return -1;
      totals[i] += matches.scores[i][j];
      totals[j] += matches.scores[i][j];
    }
  }
  NInt base = 0;
  for (NInt i = 1; i < n; ++i) {
    if (totals[i] > totals[base]) base = i;
  }
  return base;
}

NResult ReadBack(const StoredRecords& records, nfeatures::ObjectOwner* owners) {
  for (NInt i = 0; i < records.count; ++i) {
    HNObject hRecord = nullptr;
    N_CHECK(NFRecordCreateFromMemory(records.buffers[i], records.sizes[i], 0, nullptr, &hRecord));
    // The owner takes the handle before the next call can fail, so an early return still frees it.
    owners[i].reset(hRecord);
    for (NFSubRecord NFRecord::*kind : kSubRecordsByKind) {
      N_CHECK(NFSubRecordUpdate(&(FieldsOf(hRecord).*kind).header));
    }
  }
  return N_OK;
}

// Makes an empty record with the base's size, resolution and attributes. The ridge count type is
// left out here because it is set once the minutiae exist.
NResult CreateResult(const NFRecord& base, nfeatures::ObjectOwner& result) {
  const bool isPalm = base.ImpressionType >= kNfeFirstPalmImpressionType;
  HNObject hRecord = nullptr;
  // A palm base needs a record with the palm limits on its lists.
  N_CHECK(NFRecordCreateEx(isPalm ? NTrue : NFalse, base.Width, base.Height, base.HorzResolution,
                           base.VertResolution, 0, &hRecord));
  result.reset(hRecord);
  NFRecord& record = FieldsOf(hRecord);
  record.Position = base.Position;
  record.ImpressionType = base.ImpressionType;
  record.PatternClass = base.PatternClass;
  record.MinutiaFormat = base.MinutiaFormat;
  record.CbeffProductType = base.CbeffProductType;
  record.SubRecordMask = base.SubRecordMask;
  record.G = base.G;
  record.Quality = base.Quality;
  return N_OK;
}

// The member arrays of every kind, kept from the merge until the vote has used them. The lists
// start zeroed because the destructor also runs over those that a failed merge never reached.
struct MemberLists {
  NList<MemberArray> lists[NFM_SUBRECORD_COUNT] = {};
  ~MemberLists() {
    for (NList<MemberArray>& list : lists) nbase::ListFree(list);
  }
};

NResult MergeKinds(const NInt n, NInt base, const nfeatures::ObjectOwner* inputs,
                   const PairMatches& matches, NFRecord& result, MemberLists& members) {
  const NFRecord& baseRecord = FieldsOf(inputs[base].get());
  for (NInt kind = 0; kind < NFM_SUBRECORD_COUNT; ++kind) {
    MergeInputs merge{};
    merge.pairs.recordCount = n;
    merge.base = base;
    merge.isPalm = baseRecord.ImpressionType >= kNfeFirstPalmImpressionType;
    merge.width = baseRecord.Width;
    merge.height = baseRecord.Height;
    merge.horzResolution = baseRecord.HorzResolution;
    merge.vertResolution = baseRecord.VertResolution;
    for (NInt i = 0; i < n; ++i) {
      // The same kind number selects the subrecord here and the match block below, so
      // kSubRecordsByKind must keep the order of the match details' SubRecords.
      merge.subRecords[i] = &(FieldsOf(inputs[i].get()).*kSubRecordsByKind[kind]);
      for (NInt j = 0; j < n; ++j) {
        const NfmMatchDetails* details = matches.details[i][j];
        // The blocks are borrowed from the caller's match details. A null entry means that the
        // pair offers nothing to the merge.
        merge.pairs.blocks[i][j] =
            i != j && details != nullptr ? &details->SubRecords[kind] : nullptr;
      }
    }
    NList<MemberArray>& list = members.lists[kind];
    list.MaxCapacity = INT32_MAX;
    list.GrowthDelta = -2;
    N_CHECK(nbase::ListInit(list));
    N_CHECK(NfeMergeMinutiae(merge, &(result.*kSubRecordsByKind[kind]), &list));
  }
  return N_OK;
}

// The points are copied without any transform, since the result shares the base's frame.
NResult CopySingularPoints(const NFRecord& base, NFRecord& result) {
  N_CHECK(nbase::ListAddRange(result.Cores, base.Cores.Items, base.Cores.Count,
                              N_LIST_EXPRESSION(result.Cores.Count),
                              N_LIST_EXPRESSION(base.Cores.Count)));
  N_CHECK(nbase::ListAddRange(result.Deltas, base.Deltas.Items, base.Deltas.Count,
                              N_LIST_EXPRESSION(result.Deltas.Count),
                              N_LIST_EXPRESSION(base.Deltas.Count)));
  N_CHECK(nbase::ListAddRange(result.DoubleCores, base.DoubleCores.Items, base.DoubleCores.Count,
                              N_LIST_EXPRESSION(result.DoubleCores.Count),
                              N_LIST_EXPRESSION(base.DoubleCores.Count)));
  if (base.BlockOrientations == nullptr || base.BoWidth <= 0 || base.BoHeight <= 0) return N_OK;
  const NSizeType size =
      static_cast<NSizeType>(base.BoWidth) * static_cast<NSizeType>(base.BoHeight);
  void* pBlock = nullptr;
  N_CHECK(NAlloc(size, &pBlock));
  std::memcpy(pBlock, base.BlockOrientations, size);
  // The old array goes only after the new one is allocated and filled, so a failed allocation
  // leaves the result's orientations as they were.
  NFree(result.BlockOrientations);
  result.BlockOrientations = static_cast<NByte*>(pBlock);
  result.BoWidth = base.BoWidth;
  result.BoHeight = base.BoHeight;
  return N_OK;
}

}  // namespace

NResult NfeGeneralizeRecords(const StoredRecords& records, const PairMatches& matches,
                             HNObject* pHRecord, NInt* pBase) {
  *pHRecord = nullptr;
  const NInt n = records.count;
  const NInt base = ChooseBase(n, matches);
  *pBase = base;
  if (base < 0) return N_OK;
  nfeatures::ObjectOwner inputs[kMaxGeneralizedRecords];
  N_CHECK(ReadBack(records, inputs));
  const NFRecord& baseRecord = FieldsOf(inputs[base].get());
  nfeatures::ObjectOwner result;
  N_CHECK(CreateResult(baseRecord, result));
  NFRecord& record = FieldsOf(result.get());
  MemberLists members;
  N_CHECK(MergeKinds(n, base, inputs, matches, record, members));
  // Chooses the neighbours of every merged minutia; a type the records
  // library refuses leaves the lists without neighbours, and the vote then
  // has nothing to count.
  NFRecordSetRidgeCountsType(result.get(), baseRecord.RidgeCountsType);
  for (NInt kind = 0; kind < NFM_SUBRECORD_COUNT; ++kind) {
    const NFSubRecord* inputsOfKind[kMaxGeneralizedRecords] = {};
    for (NInt i = 0; i < n; ++i)
      inputsOfKind[i] = &(FieldsOf(inputs[i].get()).*kSubRecordsByKind[kind]);
    // Entry u of this kind's member list describes merged minutia u, which is how the vote finds
    // the input minutiae behind it.
    NfeVoteRidgeCounts(record.*kSubRecordsByKind[kind], n, inputsOfKind, members.lists[kind]);
  }
  N_CHECK(CopySingularPoints(baseRecord, record));
  *pHRecord = result.release();
  return N_OK;
}

}  // namespace nfe
