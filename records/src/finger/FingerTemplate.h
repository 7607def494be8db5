// The finger template (NFTemplate): finger records in the container "NFT",
// palm records in "NPT". Both containers hold stored "NFR" records, whose
// size field is 2 bytes wide before version 3 and 4 bytes from version 3 on.
#pragma once

#include "NFTemplate.h"
#include "biorecords/NRecordLayouts.h"
#include "templates/TemplateContainer.h"

namespace nrec {

inline NFTemplate* AsFingerTemplate(HNObject hTemplate) {
  return reinterpret_cast<NFTemplate*>(hTemplate);
}

// Whether a stored "NFR" record is a palm record: version 3 or later with an
// impression type of 10 or more. Bytes too few to hold the version or the
// impression type count as a finger record, so the test never reads past
// them.
bool IsStoredPalmRecord(const nbase::ByteReader& record);

// The total size in a stored "NFR" record's header.
std::uint32_t StoredFingerRecordSize(const nbase::ByteReader& record);

// The containers use the signature and the smallest stored record (19 bytes)
// of this header; sizes and kinds come from the functions above.
inline constexpr RecordHeaderKind kStoredFingerRecord = {{'N', 'F', 'R'}, 3, 19, 4};

inline constexpr RecordVariants kFingerRecords = {StoredFingerRecordSize, IsStoredPalmRecord, false,
                                                  texts::kFingerElementOfOtherKind,
                                                  texts::kFingerRecordOfOtherKind};
inline constexpr RecordVariants kPalmRecords = {StoredFingerRecordSize, IsStoredPalmRecord, true,
                                                texts::kFingerElementOfOtherKind,
                                                texts::kFingerRecordOfOtherKind};

inline constexpr ContainerKind kFingerContainer = {
    {'N', 'F', 'T'}, &kStoredFingerRecord, &texts::kFingerTemplate, &kFingerRecords};
inline constexpr ContainerKind kPalmContainer = {
    {'N', 'P', 'T'}, &kStoredFingerRecord, &texts::kFingerTemplate, &kPalmRecords};

inline const ContainerKind& FingerContainer(bool palm) {
  return palm ? kPalmContainer : kFingerContainer;
}

// The container that a stored form is read with: "NPT" and a bare palm
// record are read as palms; anything else as fingers, whose reader refuses
// what is not a finger template or record.
const ContainerKind& FingerContainerFor(const void* pBuffer, NSizeType bufferSize);

}  // namespace nrec
