#include "finger/engine/EngineState.h"

#include <algorithm>
#include <cstdint>

#include "NFRecord.h"
#include "NRecordFlags.h"
#include "finger/ContainerGrowth.h"

namespace nmatch::finger {

namespace {

// 4096 x 4096 similarities (64 MB a matrix) are far beyond any real palm
// pair; larger records are refused rather than take gigabytes.
constexpr NUInt kMaxMatrixEntries = 4096u * 4096u;
// The matrices start with room for two finger records and grow to the
// records met. Made for 2048 palm minutiae each way they would take 33 MB
// per palm matcher up front, and a palm template matcher holds one record
// matcher per probe record.
constexpr NInt kInitialMatrixSide = NFR_MAX_FINGER_MINUTIA_COUNT;
constexpr NUInt kWorkRecordFlags = N_FLAG_RELOADABLE;

void InitMatrix(NBuffer<NInt>& matrix) { matrix = {kMaxMatrixEntries, kGrowByHalf, 0, 0, nullptr}; }

MatrixView Cleared(NBuffer<NInt>& matrix, NInt probeMinutiae, NInt galleryMinutiae) {
  std::fill_n(matrix.Data, std::int64_t{probeMinutiae} * galleryMinutiae, 0);
  return {matrix.Data, probeMinutiae};
}

}  // namespace

NResult CreateEngineState(EngineState& state, NBool isPalm, NInt minutiaCapacity) {
  for (PreparedSubRecord& prepared : state.probe) InitPreparedSubRecord(prepared);
  InitPreparedSubRecord(state.gallery);
  InitMatrix(state.similarity);
  InitMatrix(state.support);
  InitPairingScratch(state.pairing);
  N_CHECK(NFRecordCreateEx(isPalm, 1, 1, 1, 1, kWorkRecordFlags, &state.probeRecord));
  N_CHECK(NFRecordCreateEx(isPalm, 1, 1, 1, 1, kWorkRecordFlags, &state.galleryRecord));
  for (PreparedSubRecord& prepared : state.probe) {
    N_CHECK(ReservePreparedSubRecord(prepared, minutiaCapacity));
  }
  N_CHECK(ReservePreparedSubRecord(state.gallery, minutiaCapacity));
  const NInt matrixSide = std::min(minutiaCapacity, kInitialMatrixSide);
  N_CHECK(ReserveComparison(state, matrixSide, matrixSide));
  state.scoreOnly.IsPalm = isPalm;
  return N_OK;
}

void FreeEngineState(EngineState& state) {
  NObjectFree(state.probeRecord);
  NObjectFree(state.galleryRecord);
  state.probeRecord = nullptr;
  state.galleryRecord = nullptr;
  for (PreparedSubRecord& prepared : state.probe) FreePreparedSubRecord(prepared);
  FreePreparedSubRecord(state.gallery);
  nbase::BufferFree(state.similarity);
  nbase::BufferFree(state.support);
  FreePairingScratch(state.pairing);
}

NResult ReserveComparison(EngineState& state, NInt probeMinutiae, NInt galleryMinutiae) {
  const auto entries = static_cast<NULong>(probeMinutiae) * static_cast<NULong>(galleryMinutiae);
  N_CHECK(nbase::BufferEnsureLength(state.similarity, 0, entries));
  N_CHECK(nbase::BufferEnsureLength(state.support, 0, entries));
  N_CHECK(ReservePairingScratch(state.pairing, galleryMinutiae, probeMinutiae));
  return N_OK;
}

MatrixView ClearedSimilarity(EngineState& state, NInt probeMinutiae, NInt galleryMinutiae) {
  return Cleared(state.similarity, probeMinutiae, galleryMinutiae);
}

MatrixView ClearedSupport(EngineState& state, NInt probeMinutiae, NInt galleryMinutiae) {
  return Cleared(state.support, probeMinutiae, galleryMinutiae);
}

}  // namespace nmatch::finger
