// The rebuild of neighbour lists that additions of minutiae leave to the
// next update. The record keeps one bit per minutia set.
#include "finger/neighbors/Neighbors.h"

namespace nrec {

namespace {

NInt Bit(const NFSubRecord& subRecord) { return NInt{1} << SubRecordIndex(subRecord); }

}  // namespace

void DeferNeighborRebuild(NFSubRecord& subRecord) {
  RecordOf(subRecord).DeferredNeighborRebuilds |= Bit(subRecord);
  subRecord.NeighborsValid = NFalse;
}

bool HasDeferredNeighborRebuild(const NFSubRecord& subRecord) {
  return !subRecord.NeighborsValid &&
         (RecordOf(subRecord).DeferredNeighborRebuilds & Bit(subRecord)) != 0;
}

NResult RunDeferredNeighborRebuild(NFSubRecord& subRecord) {
  if (!HasDeferredNeighborRebuild(subRecord)) return N_OK;
  return RebuildNeighborsKeepingRidgeCounts(subRecord, subRecord.NeighborsRidgeCountsType);
}

void ForgetDeferredNeighborRebuild(NFSubRecord& subRecord) {
  RecordOf(subRecord).DeferredNeighborRebuilds &= ~Bit(subRecord);
}

}  // namespace nrec
