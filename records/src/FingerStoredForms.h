// The stored forms of finger and palm records: version 1 (no signature),
// version 2 ("NFR" 2.x, finger records only) and version 3 ("NFR" 3.x).
// The load and save operations choose the version; these read and write it.
#pragma once

#include "ByteCursor.h"
#include "NFRecordLayout.h"

namespace nrec {

// Readers. The record is reset; reload tells a refill of an existing record
// from a first load. pInfo, when not NULL, is filled on success only.
NResult ReadFingerRecordV1(NFRecord& record, ByteReader bytes, NUInt flags, bool reload,
                           NFRecordInfo* pInfo);
NResult ReadFingerRecordV2(NFRecord& record, ByteReader bytes, NUInt flags, bool reload,
                           NFRecordInfo* pInfo);
NResult ReadFingerRecordV3(NFRecord& record, ByteReader bytes, NUInt flags, bool reload,
                           NFRecordInfo* pInfo);

// Parse one minutia set that a load left pending, with what the load kept in
// the record's StoredFormState.
NResult ParseStoredSubRecordV2(NFRecord& record, NFSubRecord& subRecord);
NResult ParseStoredSubRecordV3(NFRecord& record, NFSubRecord& subRecord);

// Writers. The record is consistent, updated and its items valid for
// storing. With pBuffer NULL only the size goes to pSize.
NResult WriteFingerRecordV1(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize);
NResult WriteFingerRecordV2(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize);
NResult WriteFingerRecordV3(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize);

}  // namespace nrec
