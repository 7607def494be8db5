// Loading a finger record from its stored form and saving it: the choice of
// the version and what every version shares. The operations check their
// arguments as the exports define; none clears the thread's error record.
#pragma once

#include "NFRecord.h"

namespace nrec {

NResult CreateFingerRecordFromMemory(const void* pBuffer, NSizeType bufferSize, NUInt flags,
                                     NFRecordInfo* pInfo, HNObject* pHRecord);
NResult LoadFingerRecord(HNObject hRecord, const void* pBuffer, NSizeType bufferSize, NUInt flags,
                         NFRecordInfo* pInfo);
NResult CheckFingerRecord(const void* pBuffer, NSizeType bufferSize);
NResult SaveFingerRecord(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                         NSizeType* pSize);
// Version 1, which only its own exports write.
NResult SaveFingerRecordV1(HNObject hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                           NSizeType* pSize);

}  // namespace nrec
