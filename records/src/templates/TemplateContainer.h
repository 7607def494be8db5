// The container shared by the one-modality templates: a 10-byte header
// (signature, version 1.0, total size, header size, record count) followed by
// the records' complete stored forms, back to back. These operations work on
// raw buffers only; the template objects build on them.
#pragma once

#include <cstdint>

#include "NDefs.h"
#include "common/RecordsTexts.h"
#include "common/StoredHeader.h"

namespace nrec {

inline constexpr NInt kMaxTemplateRecordCount = 255;
inline constexpr std::uint32_t kTemplateHeaderSize = 10;

// Finger and palm records share their signature but not the width of their
// size field, and a template holds records of one of the two kinds.
struct RecordVariants {
  // The total size in a stored record's header; the bytes hold at least the
  // smallest stored record.
  std::uint32_t (*storedSize)(const nbase::ByteReader& record);
  bool (*isPalm)(const nbase::ByteReader& record);
  // The kind that the container holds.
  bool palm;
  const NWChar* elementOfOtherKind;
  const NWChar* recordOfOtherKind;
};

// What a container needs to know about the kind of record it holds.
struct ContainerKind {
  char templateSignature[3];
  // The record kind's stored header; its smallest header is also the
  // smallest stored record that the container accepts.
  const RecordHeaderKind* record;
  const TemplateTexts* texts;
  // Null when every record with the signature belongs in the container and
  // has the size field of the header above.
  const RecordVariants* variants;
};

// The container header as read, or zeros for a bare record.
struct ContainerHeader {
  NByte major;
  NByte minor;
  NUInt size;
  NByte headerSize;
  NInt recordCount;
};

NResult CalculateContainerSize(const ContainerKind& kind, NInt recordCount,
                               const NSizeType* arRecordSizes, NSizeType* pSize);

// Writes the header and moves every record behind the previous one; a record
// that already lies at its place is left alone, and records that lie in the
// buffer in their order are moved without overwriting one another.
NResult PackContainer(const ContainerKind& kind, NInt recordCount, const void* const* arPRecords,
                      const NSizeType* arRecordSizes, void* pBuffer, NSizeType bufferSize,
                      NSizeType* pSize);

// Reads the header of a stored template, or takes a bare record as a
// template of one record. When either array is given the records are walked
// and each given array receives, per record, a pointer into pBuffer or the
// record's stored size; both arrays must hold header.recordCount elements.
NResult UnpackContainer(const ContainerKind& kind, const void* pBuffer, NSizeType bufferSize,
                        ContainerHeader& header, const void** arRecords, NSizeType* arRecordSizes);

// UnpackContainer with every output optional, as the unpack exports take them.
NResult UnpackContainerTo(const ContainerKind& kind, const void* pBuffer, NSizeType bufferSize,
                          NByte* pMajor, NByte* pMinor, NSizeType* pSize, NByte* pHeaderSize,
                          NInt* pRecordCount, const void** arRecords, NSizeType* arRecordSizes);

NResult GetContainerRecordCount(const ContainerKind& kind, const void* pBuffer,
                                NSizeType bufferSize, NInt* pValue);

}  // namespace nrec
