// The steps that the create-from-memory and check operations of every record
// kind share: a record is created, a stored form is read into it, and it is
// freed again when the read fails or the record was only a probe.
#pragma once

#include "nbase/NCheck.h"
#include "NObject.h"

namespace nrec {

template <typename Info>
struct RecordReading {
  // Creates an empty record with the flags; sets the handle NULL on failure.
  NResult (*create)(NUInt flags, HNObject* pHRecord);
  // Reads a stored form into an existing record.
  NResult (*read)(HNObject hRecord, const void* pBuffer, NSizeType bufferSize, Info* pInfo);
};

template <typename Info>
NResult CreateRecordFromMemory(const RecordReading<Info>& reading, const void* pBuffer,
                               NSizeType bufferSize, NUInt flags, Info* pInfo, HNObject* pHRecord) {
  N_CHECK(reading.create(flags, pHRecord));
  const NResult result = reading.read(*pHRecord, pBuffer, bufferSize, pInfo);
  if (NFailed(result)) {
    NObjectFree(*pHRecord);
    *pHRecord = nullptr;
    return nbase::PassUp(result);
  }
  return N_OK;
}

// Reads the stored form into a temporary record made with flags 0.
template <typename Info>
NResult CheckStoredRecord(const RecordReading<Info>& reading, const void* pBuffer,
                          NSizeType bufferSize) {
  HNObject hRecord = nullptr;
  N_CHECK(CreateRecordFromMemory<Info>(reading, pBuffer, bufferSize, 0, nullptr, &hRecord));
  NObjectFree(hRecord);
  return N_OK;
}

}  // namespace nrec
