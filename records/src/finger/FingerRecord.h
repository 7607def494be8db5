// The finger and palm record object (NFRecord) and its six embedded minutia
// sets (NFSubRecord): creation, reset, update, clone and the grid memory.
#pragma once

#include "biorecords/NFRecordLayout.h"
#include "nbase/NObjectHelpers.h"

namespace nrec {

inline NFRecord* AsFingerRecord(HNObject hRecord) { return reinterpret_cast<NFRecord*>(hRecord); }
inline NFSubRecord* AsSubRecord(HNObject hSubRecord) {
  return reinterpret_cast<NFSubRecord*>(hSubRecord);
}
inline HNObject HandleOf(NFSubRecord& subRecord) { return &subRecord.header; }
// A sub-record's owner is the record that embeds it.
inline NFRecord& RecordOf(const NFSubRecord& subRecord) {
  return *reinterpret_cast<NFRecord*>(subRecord.header.owner);
}

HNType NFSubRecordTypeOf();

inline constexpr int kSubRecordCount = 6;
// The main set first, then the additional set of mask bit k - 1 at k.
inline constexpr NFSubRecord NFRecord::*kSubRecords[kSubRecordCount] = {
    &NFRecord::SubRecord,      &NFRecord::InvertedSubRecord,
    &NFRecord::AuxSubRecord,   &NFRecord::AuxInvertedSubRecord,
    &NFRecord::LightSubRecord, &NFRecord::LightInvertedSubRecord,
};

// The set's place in kSubRecords.
inline int SubRecordIndex(const NFSubRecord& subRecord) {
  const NFRecord& record = RecordOf(subRecord);
  int k = 0;
  while (k + 1 < kSubRecordCount && &(record.*kSubRecords[k]) != &subRecord) ++k;
  return k;
}

// Runs operation on the main set and on every additional set whose mask bit
// is set, in mask order, up to the first failure.
template <typename Record, typename Operation>
NResult ForEachPresentSubRecord(Record& record, Operation operation) {
  for (int k = 0; k < kSubRecordCount; ++k) {
    if (k == 0 || (record.SubRecordMask & (1 << (k - 1))) != 0) {
      N_CHECK(operation(record.*kSubRecords[k]));
    }
  }
  return N_OK;
}

// A new record in the reset state with the four values; the handle is NULL
// on failure.
NResult CreateFingerRecord(bool isPalm, uint16_t width, uint16_t height, uint16_t horzResolution,
                           uint16_t vertResolution, NUInt flags, HNObject* pHRecord);

// The state of a new record, keeping its kind (finger or palm), its lists'
// capacities and its grid memory.
void ResetFingerRecord(NFRecord& record);

// An empty, parsed set whose neighbour lists are valid for ridgeCountsType.
void ResetSubRecord(NFSubRecord& subRecord, NInt ridgeCountsType);

// NFSubRecordUpdate without its argument check: parses a set whose parsing
// was deferred and brings its neighbour lists in line with the record's
// ridge-counts type.
NResult UpdateSubRecord(NFSubRecord& subRecord);

// Makes a set's neighbour lists valid: lists of types 1 and 2 select their
// neighbours (their ridge counts stay in sector order); in a record with
// geometry, the other lists get their reference words.
void ValidateNeighbors(const NFRecord& record, NFSubRecord& subRecord);

// Parses the sets whose parsing was deferred and brings every neighbour list
// in line with the record's ridge-counts type, the six sets in order.
NResult UpdateFingerRecord(NFRecord& record);

// Checks the arguments as NFRecordClone defines; does not clear the thread's
// error record.
NResult CloneFingerRecord(HNObject hRecord, HNObject* pHClonedRecord);

// Grid memory for boWidth x boHeight blocks, which become the record's grid
// size; each side is 0 to 128. A reload needs room for the largest grid, which is kept for later
// loads; a first load or a clone gets exactly the grid's size. A block that
// is not the one the record allocated, or is too small, is replaced. On
// failure the record is unchanged.
NResult ProvideBlockOrientations(NFRecord& record, NInt boWidth, NInt boHeight, bool reload);

}  // namespace nrec

#if defined(GLIMRA_TEST_SEAMS)
NREC_API NResult NTestNFRecordProvideBlockOrientations(HNObject hRecord, NInt boWidth,
                                                       NInt boHeight, NBool reload);
#endif

// Refuses a NULL pointer argument with -11, the default text and the
// argument's name.
#define NREC_CHECK_POINTER(arg)                                   \
  do {                                                            \
    if ((arg) == nullptr) {                                       \
      return ::nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"" #arg); \
    }                                                             \
  } while (0)
