// The stored forms of finger and palm records: version 1 (no signature),
// version 2 ("NFR" 2.x, finger records only) and version 3 ("NFR" 3.x).
// The load and save operations choose the version; these read and write it.
#pragma once

#include "bytes/ByteCursor.h"
#include "biorecords/NFRecordLayout.h"

namespace nrec {

// The signature of versions 2 and 3.
inline constexpr char kFingerRecordSignature[] = {'N', 'F', 'R'};
inline constexpr std::uint64_t kFingerRecordSignatureLength = sizeof(kFingerRecordSignature);
// The version byte follows the signature.
inline constexpr std::uint64_t kFingerRecordVersionOffset = kFingerRecordSignatureLength;

struct StoredFingerVersion {
  NByte major;
  NByte minor;
};

// The version of a stored record from its first bytes alone: 1 (minor 0)
// without the signature, else the version byte. -15 for fewer than 3 bytes
// or a signed record shorter than 19 bytes; -13 with its text for a major
// version other than 2 and 3.
NResult ReadStoredFingerVersion(const nbase::ByteReader& bytes, StoredFingerVersion& version);

// Readers. The record is reset; reload tells a refill of an existing record
// from a first load. pInfo, when not NULL, is filled on success only.
NResult ReadFingerRecordV1(NFRecord& record, nbase::ByteReader bytes, NUInt flags, bool reload,
                           NFRecordInfo* pInfo);
NResult ReadFingerRecordV2(NFRecord& record, nbase::ByteReader bytes, NUInt flags, bool reload,
                           NFRecordInfo* pInfo);
NResult ReadFingerRecordV3(NFRecord& record, nbase::ByteReader bytes, NUInt flags, bool reload,
                           NFRecordInfo* pInfo);

// Parse one minutia set that a load left pending, with what the load kept in
// the record's StoredFormState.
NResult ParseStoredSubRecordV2(NFRecord& record, NFSubRecord& subRecord);
NResult ParseStoredSubRecordV3(NFRecord& record, NFSubRecord& subRecord);

// Writers. The record is consistent and updated. Each plans what it writes,
// checking that its reader takes it back, and then measures or writes the
// plan: with pBuffer NULL only the size goes to pSize, and every failure of
// a save but a short buffer is also one of the size query.
NResult WriteFingerRecordV1(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize);
NResult WriteFingerRecordV2(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize);
NResult WriteFingerRecordV3(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize);

}  // namespace nrec
