/*
 * Sets up, sizes and frees the buffers of the pairing scratch. A scratch is initialised first,
 * then reserved for the matrix's rows and columns before pairing writes to it, since pairing
 * checks no bounds.
 */
#include "finger/pairing/MinutiaPairs.h"

#include <algorithm>

#include "NFRecord.h"
#include "finger/ContainerGrowth.h"

namespace nmatch::finger {

namespace {


template <typename T>
void InitBuffer(NBuffer<T>& buffer) {
  buffer = {static_cast<NUInt>(NFR_MAX_PALM_MINUTIA_COUNT), kGrowByHalf, 0, 0, nullptr};
}

}  // namespace

void InitPairingScratch(PairingScratch& scratch) {
  // Overwrites the buffer pointers without freeing them, so the scratch must not own memory at
  // this point.
  scratch = {};
  InitBuffer(scratch.pairs);
  InitBuffer(scratch.rowChoice);
  InitBuffer(scratch.columnChoice);
  InitBuffer(scratch.columnBest);
}

NResult ReservePairingScratch(PairingScratch& scratch, NInt rows, NInt columns) {
  // A row or a column joins at most one pair, so the longer side is room enough.
  const auto both = static_cast<NULong>(std::max(rows, columns));
  N_CHECK(nbase::BufferEnsureLength(scratch.pairs, 0, both));
  N_CHECK(nbase::BufferEnsureLength(scratch.rowChoice, 0, static_cast<NULong>(rows)));
  N_CHECK(nbase::BufferEnsureLength(scratch.columnChoice, 0, static_cast<NULong>(columns)));
  N_CHECK(nbase::BufferEnsureLength(scratch.columnBest, 0, static_cast<NULong>(columns)));
  return N_OK;
}

void FreePairingScratch(PairingScratch& scratch) {
  nbase::BufferFree(scratch.pairs);
  nbase::BufferFree(scratch.rowChoice);
  nbase::BufferFree(scratch.columnChoice);
  nbase::BufferFree(scratch.columnBest);
  scratch.pairCount = 0;
}

}  // namespace nmatch::finger
