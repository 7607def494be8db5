// The three exports on a minutia set, for the fingerprint extractor and the
// finger matchers. None clears the thread's error record.
#include "finger/FingerRecord.h"
#include "finger/minutiae/MinutiaOrder.h"
#include "finger/neighbors/Neighbors.h"

using nrec::AsSubRecord;

void NFSubRecordSelectMinutiaeNeighbors(HNFSubRecord hSubRecord, NInt ridgeCountsType) {
  if (hSubRecord != nullptr) nrec::SelectNeighbors(*AsSubRecord(hSubRecord), ridgeCountsType);
}

NResult NFSubRecordUpdate(HNFSubRecord hSubRecord) {
  NREC_CHECK_POINTER(hSubRecord);
  return nrec::UpdateSubRecord(*AsSubRecord(hSubRecord));
}

NResult NFSubRecordSortMinutiae(HNFSubRecord hSubRecord, NUInt order, NInt* pMap) {
  NREC_CHECK_POINTER(hSubRecord);
  return nrec::SortMinutiae(*AsSubRecord(hSubRecord), order, pMap);
}
