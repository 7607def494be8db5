// The minutia and neighbour operations of a minutia set, behind the finger
// record's exports. Each starts with the handle test ("hSubRecord is NULL",
// "hSubRecord type is not the one that is expected"), then refuses NULL
// pointer arguments with -11 and the default text; none clears the thread's
// error record.
//
// The operations that change minutiae or read neighbours first update the
// set (deferred parsing included) and only then test their indexes, so that
// a set whose parsing was deferred is measured with its real minutiae. Add
// and insert leave the selection of neighbour lists to the next update, and
// skip their own update when the lists already wait for it.
#pragma once

#include "finger/FingerRecord.h"

namespace nrec {

NResult GetMinutiaCount(HNObject hSubRecord, NInt* pValue);
NResult GetMinutia(HNObject hSubRecord, NInt index, NFMinutia* pMinutia);
NResult SetMinutia(HNObject hSubRecord, NInt index, const NFMinutia* pMinutia);
NResult GetMinutiae(HNObject hSubRecord, NFMinutia* arMinutiae);
NResult GetMinutiaCapacity(HNObject hSubRecord, NInt* pValue);
// The minutia list's and the neighbour lists' capacity.
NResult SetMinutiaCapacity(HNObject hSubRecord, NInt value);
NResult AddMinutia(HNObject hSubRecord, const NFMinutia* pMinutia);
NResult InsertMinutia(HNObject hSubRecord, NInt index, const NFMinutia* pMinutia);
NResult RemoveMinutia(HNObject hSubRecord, NInt index);
NResult ClearMinutiae(HNObject hSubRecord);

NResult GetMinutiaNeighborCount(HNObject hSubRecord, NInt minutiaIndex, NInt* pValue);
// Neighbours are handed out with their position only; an empty slot has -1.
NResult GetMinutiaNeighbor(HNObject hSubRecord, NInt minutiaIndex, NInt index,
                           NFMinutiaNeighbor* pNeighbor);
NResult SetMinutiaNeighbor(HNObject hSubRecord, NInt minutiaIndex, NInt index,
                           const NFMinutiaNeighbor* pNeighbor);
NResult GetMinutiaNeighbors(HNObject hSubRecord, NInt minutiaIndex, NFMinutiaNeighbor* arNeighbors);

// Removes every minutia i with removed[i] true, with its neighbour list.
// References to removed minutiae become empty slots (in lists of type 132 the
// other slots close up over them), the others follow their minutiae to their
// new positions, and lists of selected types are selected again keeping
// ridge counts. The caller has updated the set. On failure it is unchanged.
NResult RemoveMarkedMinutiae(NFSubRecord& subRecord, const bool* removed);

}  // namespace nrec

#define NREC_CHECK_SUB_RECORD(hSubRecord) N_CHECK_HANDLE(hSubRecord, ::nrec::NFSubRecordTypeOf())
