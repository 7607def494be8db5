// What the version 2 and version 3 stored forms of finger records share: the
// header fields both keep, the flags that leave fields out, the state that a
// load keeps for parsing minutia sets later, and the parse of one stored
// minutia set around its version's minutia decoder; and the grid that
// versions 1 and 2 save.
#pragma once

#include <cstdint>

#include "nbase/NCheck.h"
#include "biorecords/NFRecordLayout.h"
#include "finger/storedforms/FingerRidgeCountCoding.h"

namespace nrec {

// -13, with the text or the default one: what every reader gives for a
// stored form it cannot take.
inline NResult Refuse(const NWChar* text = nullptr) { return nbase::Fail(N_E_FORMAT, text); }

// The header fields of both versions, as stored.
struct StoredRecordFields {
  uint16_t width;
  uint16_t height;
  uint16_t horzResolution;
  uint16_t vertResolution;
  NInt position;
  NInt impressionType;
  NInt patternClass;
  NByte quality;
  NByte g;
  uint16_t cbeffProductType;
  NInt subRecordMask;
};

// Checks the fields (-13 for a size of 0, an impression type above 15, a
// position or pattern class of the other kind or out of range, a mask that
// the product type does not allow) and stores them in the record, which
// takes the stored kind. With NFR_MAIN_SUBRECORD_ONLY the mask becomes 0.
NResult TakeStoredFields(NFRecord& record, const StoredRecordFields& fields, NUInt flags);

// The minutia format without the fields that the flags leave out, at load
// and at save alike.
NInt WithoutSkippedFields(NInt minutiaFormat, NUInt flags);

// The ridge-counts type that a save writes: 0 with NFR_SKIP_RIDGE_COUNTS.
NInt SavedRidgeCountsType(const NFRecord& record, NUInt flags);

// A point's direction as versions 2 and 3 store it: 255 for an unknown one
// (-1).
constexpr std::uint8_t StoredDirectionByte(NInt angle) {
  return angle >= 0 ? static_cast<std::uint8_t>(angle) : std::uint8_t{255};
}

// The bit that marks a known direction beside it, or none.
template <typename Bits>
constexpr Bits KnownDirectionBit(NInt angle, Bits bit) {
  return angle >= 0 ? bit : Bits{0};
}

// The bytes of the grid that a save of version 1 or 2 writes, sides and
// codes: 0 unless NFR_SAVE_BLOCKED_ORIENTS asks for a grid that the record
// has; -7 for a grid that cannot be read.
NResult SavedBlockGridSize(const NFRecord& record, NUInt flags, std::uint64_t& size);

// Keeps in StoredFormState what parsing the minutia sets needs, after the
// record took the stored fields: the version, the largest coordinates inside
// the image, the stored minutia format and the skip flags. Returns the
// record's minutia format.
NInt KeepStoredFormState(NFRecord& record, NByte major, NByte minor, NInt storedFormat,
                         NUInt flags);

// A minutia set as a stored form holds it.
struct StoredMinutiaSet {
  NByte g;
  uint16_t minutiaCount;
  const NByte* minutiae;
  std::uint32_t ridgeCountsLength;
  const NByte* ridgeCounts;
};

// Leaves the set pending in the sub-record and, unless N_FLAG_REFERENCE_BUFFER
// defers it, parses it now.
NResult TakeStoredMinutiaSet(NFRecord& record, NFSubRecord& subRecord,
                             const StoredMinutiaSet& stored, NUInt flags);

// Fills the sub-record's minutiae (Count already set) from the pending bytes;
// -13 for a minutia that the record cannot hold.
using MinutiaDecoder = NResult (*)(const NFRecord& record, NFSubRecord& subRecord);

// Whether a version pads a set's ridge counts to whole words: the stored
// length must be what decoding used, padded so.
enum class RidgeCountsPadding { None, ToWord };

// Parses a pending set: its G, its minutiae with the version's decoder, an
// empty neighbour list per minutia, then the ridge counts (unless skipped);
// a stored type that is not known is stepped over. A record with geometry
// leaves its lists for the next update; otherwise lists of types 1 and 2
// select their neighbours at once. On failure the set stays pending and
// empty.
NResult ParsePendingSet(NFRecord& record, NFSubRecord& subRecord, MinutiaDecoder decodeMinutiae,
                        RidgeCountEncoding encoding, RidgeCountsPadding padding);

// -10 for an item that a save would write and no reader takes back: one
// that the record cannot hold, or one beyond the image, which the readers
// refuse in palm records too. The minutiae of every present set are checked,
// and the singular points unless NFR_SKIP_SINGULAR_POINTS leaves them out.
NResult CheckSavedItems(const NFRecord& record, NUInt flags);

// The end of every writer, once its plan has decided and checked what is
// written and found its size: without a buffer only the size goes to pSize,
// so that a size query fails exactly when a save would; with one, a buffer
// shorter than the size gives -10 and write must fill exactly the size (-1
// otherwise, which a sound plan never gives).
template <typename Write>
NResult MeasureOrWrite(std::uint64_t size, void* pBuffer, NSizeType bufferSize, NSizeType* pSize,
                       Write write) {
  if (pBuffer != nullptr) {
    if (bufferSize < size) return nbase::Fail(N_E_ARGUMENT);
    nbase::ByteWriter writer(pBuffer, size);
    if (!write(writer) || writer.Position() != size) return nbase::Fail(N_E_FAILED);
  }
  *pSize = static_cast<NSizeType>(size);
  return N_OK;
}

// -10 for a set that no stored form holds or no reader would take back:
// more minutiae than the record's kind allows, a neighbour list count other
// than the minutia count, a list of more than 16 neighbours, or, for a type
// that stores indexes, a neighbour that is not one of the set's minutiae.
NResult CheckSavedSet(const NFRecord& record, const NFSubRecord& subRecord, NInt ridgeCountsType);

}  // namespace nrec
