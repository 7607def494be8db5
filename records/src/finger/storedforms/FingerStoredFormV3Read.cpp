// Reading the version 3 stored form of finger and palm records ("NFR" 3.x):
//
//   offset  width  field
//   0       3      "NFR"
//   3       1      version, major 3
//   4       4      total size
//   8       2      header size H, at least 32
//   10      2      ImpressionType (10 or more: a palm record), Position
//   12      8      Width, Height, HorzResolution, VertResolution
//   20      4      PatternClass, Quality, G, SubRecordMask
//   24      2      CbeffProductType
//   26      2      MinutiaFormat, RidgeCountsType
//   28      3      core, delta and double core counts
//   31      1      reserved, 0
//   H              the main minutia set, one set per bit of the mask (bit 0
//                  first), then 8 bytes per core and delta, 4 per double core
//
// A minutia set is a block: its size B and header size h (at least 12), its
// G, its minutia count (2 bytes) and its ridge-counts length L (4 bytes);
// from h on 8 bytes per minutia, then L bytes of ridge counts, compact in a
// finger record and wide in a palm record, padded to whole words; bytes up
// to B are skipped.
//
// A minutia is x (14 bits) with its type in bits 14 and 15, y (14 bits, bits
// 14 and 15 clear), then its direction, quality, curvature and G; a field
// that the stored format lacks holds its neutral value. A core is x with bit
// 15 set when its direction is known, y, the direction (255 unknown) and
// three zero bytes; a delta is x with bits 15 and 14 for its first two
// known directions, y with bit 15 for the third, the three directions and a
// zero byte; a double core is x and y.
#include "common/RecordsTexts.h"
#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"
#include "finger/storedforms/FingerStoredFormParts.h"
#include "finger/storedforms/FingerStoredForms.h"
#include "finger/storedforms/FingerStoredSizes.h"

namespace nrec {

namespace {

constexpr std::uint16_t kSmallestHeaderV3 = 32;
constexpr std::uint8_t kSmallestBlockHeader = 12;
constexpr NInt kMaxFingerCoordinate = 2047;
constexpr std::uint16_t kCoordinateBits = 0x3FFF;
constexpr NByte kUnknownDirection = 255;

struct HeaderV3 {
  NByte minor;
  std::uint32_t size;
  std::uint16_t headerSize;
  StoredRecordFields fields;
  std::uint8_t minutiaFormat;
  std::uint8_t ridgeCountsType;
  std::uint8_t counts[3];  // cores, deltas, double cores
  std::uint8_t reserved;
};

NResult ReadHeader(nbase::ByteReader bytes, HeaderV3& header) {
  NByte version = 0;
  std::uint8_t impressionType = 0;
  std::uint8_t position = 0;
  std::uint8_t patternClass = 0;
  std::uint8_t mask = 0;
  StoredRecordFields& fields = header.fields;
  // The dispatch saw at least 19 bytes.
  bytes.Seek(kFingerRecordVersionOffset);
  bytes.ReadU8(version);
  bytes.ReadU32(header.size);
  bytes.ReadU16(header.headerSize);
  header.minor = version & 0xF;
  if (header.headerSize < kSmallestHeaderV3) return Refuse(texts::kFingerHeaderSizeTooSmall);
  if (bytes.Size() < header.headerSize) return nbase::Fail(N_E_END_OF_STREAM);
  bytes.ReadU8(impressionType);
  bytes.ReadU8(position);
  bytes.ReadU16(fields.width);
  bytes.ReadU16(fields.height);
  bytes.ReadU16(fields.horzResolution);
  bytes.ReadU16(fields.vertResolution);
  bytes.ReadU8(patternClass);
  bytes.ReadU8(fields.quality);
  bytes.ReadU8(fields.g);
  bytes.ReadU8(mask);
  bytes.ReadU16(fields.cbeffProductType);
  bytes.ReadU8(header.minutiaFormat);
  bytes.ReadU8(header.ridgeCountsType);
  for (std::uint8_t& count : header.counts) bytes.ReadU8(count);
  bytes.ReadU8(header.reserved);
  fields.impressionType = impressionType;
  fields.position = position;
  fields.patternClass = patternClass;
  fields.subRecordMask = mask;
  return N_OK;
}

NResult CheckPointCounts(const HeaderV3& header, bool isPalm) {
  static constexpr const NWChar* kTooMany[] = {
      texts::kTooManyFingerCores, texts::kTooManyFingerDeltas, texts::kTooManyFingerDoubleCores};
  for (int k = 0; k < 3; ++k) {
    if (!isPalm && header.counts[k] > NFR_MAX_FINGER_CORE_COUNT) return Refuse(kTooMany[k]);
  }
  return header.reserved == 0 ? N_OK : Refuse();
}

bool IsInside(const NFRecord& record, NInt x, NInt y) {
  const NFStoredFormState& state = record.StoredFormState;
  const bool inRange =
      IsPalmRecord(record) || (x <= kMaxFingerCoordinate && y <= kMaxFingerCoordinate);
  return inRange && x <= state.MaxX && y <= state.MaxY;
}

// Reads one block and leaves its set pending in subRecord, or only steps
// over it when subRecord is NULL. reserve is the room the points take after
// the blocks.
NResult ReadBlock(nbase::ByteReader& body, std::uint64_t reserve, NFRecord& record,
                  NFSubRecord* subRecord, NUInt flags) {
  const std::uint64_t remaining = body.Remaining() - reserve;
  if (remaining < kSmallestBlockHeader) return Refuse(texts::kNoSpaceForSubRecordHeader);
  const std::uint8_t* block = body.Current();
  std::uint32_t blockSize = 0;
  std::uint8_t headerSize = 0;
  StoredMinutiaSet set{};
  body.ReadU32(blockSize);
  body.ReadU8(headerSize);
  body.ReadU8(set.g);
  body.ReadU16(set.minutiaCount);
  body.ReadU32(set.ridgeCountsLength);
  if (headerSize < kSmallestBlockHeader) return Refuse(texts::kSubRecordHeaderSizeTooSmall);
  if (blockSize < headerSize) return Refuse(texts::kSubRecordSizeTooSmall);
  if (blockSize > remaining) return Refuse(texts::kNoSpaceForSubRecord);
  if (!IsPalmRecord(record) && set.minutiaCount > NFR_MAX_FINGER_MINUTIA_COUNT) {
    return Refuse(texts::kTooManyFingerMinutiae);
  }
  const std::uint64_t minutiaeSize = kV3MinutiaSize * set.minutiaCount;
  if (minutiaeSize > std::uint64_t{blockSize} - headerSize) {
    return Refuse(texts::kNoSpaceForSubRecordMinutiae);
  }
  if (set.ridgeCountsLength > std::uint64_t{blockSize} - headerSize - minutiaeSize) {
    return Refuse(texts::kNoSpaceForSubRecordRidgeCounts);
  }
  set.minutiae = block + headerSize;
  set.ridgeCounts = set.minutiae + minutiaeSize;
  body.Seek(body.Position() - kSmallestBlockHeader + blockSize);
  return subRecord == nullptr ? N_OK : TakeStoredMinutiaSet(record, *subRecord, set, flags);
}

// The direction of a point: -1 when not known, whose byte must then be 255.
NResult Direction(bool known, std::uint8_t stored, NInt& angle) {
  if (!known && stored != kUnknownDirection) return Refuse();
  angle = known ? NInt{stored} : -1;
  return N_OK;
}

struct PointFields {
  std::uint16_t x;
  std::uint16_t y;
  std::uint8_t bytes[4];
};

NResult DecodeCore(const PointFields& stored, NFCore& core) {
  if ((stored.x & kV3WordBit14) != 0 || (stored.y & ~kCoordinateBits) != 0 ||
      stored.bytes[1] != 0 || stored.bytes[2] != 0 || stored.bytes[3] != 0) {
    return Refuse();
  }
  core.X = stored.x & kCoordinateBits;
  core.Y = stored.y;
  return Direction((stored.x & kV3WordBit15) != 0, stored.bytes[0], core.Angle);
}

NResult DecodeDelta(const PointFields& stored, NFDelta& delta) {
  if ((stored.y & kV3WordBit14) != 0 || stored.bytes[3] != 0) return Refuse();
  delta.X = stored.x & kCoordinateBits;
  delta.Y = stored.y & kCoordinateBits;
  N_CHECK(Direction((stored.x & kV3WordBit15) != 0, stored.bytes[0], delta.Angle1));
  N_CHECK(Direction((stored.x & kV3WordBit14) != 0, stored.bytes[1], delta.Angle2));
  return Direction((stored.y & kV3WordBit15) != 0, stored.bytes[2], delta.Angle3);
}

NResult DecodeDoubleCore(const PointFields& stored, NFDoubleCore& doubleCore) {
  if ((stored.x & ~kCoordinateBits) != 0 || (stored.y & ~kCoordinateBits) != 0) return Refuse();
  doubleCore = {stored.x, stored.y};
  return N_OK;
}

template <typename Item>
NResult ReadPoints(nbase::ByteReader& body, NFRecord& record, NList<Item> NFRecord::*member,
                   NInt count, std::uint64_t itemSize,
                   NResult (*decode)(const PointFields&, Item&)) {
  NList<Item>& list = record.*member;
  N_CHECK(nbase::ListEnsureCapacity(list, count));
  for (NInt i = 0; i < count; ++i) {
    const std::uint8_t* bytes = nullptr;
    if (!body.ReadBytes(itemSize, bytes)) return Refuse();
    nbase::ByteReader item(bytes, itemSize);
    PointFields stored{};
    item.ReadU16(stored.x);
    item.ReadU16(stored.y);
    for (std::uint8_t& byte : stored.bytes) item.ReadU8(byte);
    Item point{};
    N_CHECK(decode(stored, point));
    if (!IsInside(record, point.X, point.Y)) return Refuse();
    list.Items[i] = point;
  }
  list.Count = count;
  return N_OK;
}

NResult ReadBody(nbase::ByteReader& body, NFRecord& record, const HeaderV3& header, NUInt flags) {
  const std::uint64_t reserve = kV3CoreSize * header.counts[0] + kV3DeltaSize * header.counts[1] +
                                kV3DoubleCoreSize * header.counts[2];
  const bool mainOnly = (flags & NFR_MAIN_SUBRECORD_ONLY) != 0;
  const bool skipPoints = (flags & NFR_SKIP_SINGULAR_POINTS) != 0;
  N_CHECK(ReadBlock(body, reserve, record, &record.SubRecord, flags));
  if (mainOnly && skipPoints) return N_OK;
  for (int k = 1; k < kSubRecordCount; ++k) {
    if ((header.fields.subRecordMask & (1 << (k - 1))) != 0) {
      N_CHECK(
          ReadBlock(body, reserve, record, mainOnly ? nullptr : &(record.*kSubRecords[k]), flags));
    }
  }
  if (skipPoints) return N_OK;
  N_CHECK(ReadPoints(body, record, &NFRecord::Cores, header.counts[0], kV3CoreSize, DecodeCore));
  N_CHECK(ReadPoints(body, record, &NFRecord::Deltas, header.counts[1], kV3DeltaSize, DecodeDelta));
  return ReadPoints(body, record, &NFRecord::DoubleCores, header.counts[2], kV3DoubleCoreSize,
                    DecodeDoubleCore);
}

NResult DecodeMinutiaeV3(const NFRecord& record, NFSubRecord& subRecord) {
  const NFStoredFormState& state = record.StoredFormState;
  nbase::ByteReader stored(subRecord.PendingMinutiae, kV3MinutiaSize * subRecord.Minutiae.Count);
  for (NInt i = 0; i < subRecord.Minutiae.Count; ++i) {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    NFMinutia minutia{};
    stored.ReadU16(x);
    stored.ReadU16(y);
    stored.ReadU8(minutia.Angle);
    stored.ReadU8(minutia.Quality);
    stored.ReadU8(minutia.Curvature);
    stored.ReadU8(minutia.G);
    minutia.X = x & kCoordinateBits;
    minutia.Y = y;
    minutia.Type = x >> 14;
    if ((y & ~kCoordinateBits) != 0 || !IsInside(record, minutia.X, minutia.Y) ||
        minutia.Quality > kMaxMinutiaQuality || (!state.StoredHasQuality && minutia.Quality != 0) ||
        (!state.StoredHasCurvature && minutia.Curvature != 255) ||
        (!state.StoredHasG && minutia.G != 255)) {
      return Refuse();
    }
    subRecord.Minutiae.Items[i] = MaskedMinutia(minutia, record.MinutiaFormat);
  }
  return N_OK;
}

}  // namespace

NResult ReadFingerRecordV3(NFRecord& record, nbase::ByteReader bytes, NUInt flags, bool,
                           NFRecordInfo* pInfo) {
  HeaderV3 header{};
  N_CHECK(ReadHeader(bytes, header));
  N_CHECK(TakeStoredFields(record, header.fields, flags));
  N_CHECK(CheckPointCounts(header, IsPalmRecord(record)));
  const std::uint64_t smallest = std::uint64_t{header.headerSize} + kV3CoreSize * header.counts[0] +
                                 kV3DeltaSize * header.counts[1] +
                                 kV3DoubleCoreSize * header.counts[2];
  if (header.size < smallest) return Refuse(texts::kFingerStoredSizeTooSmall);
  if (bytes.Size() < header.size) return nbase::Fail(N_E_END_OF_STREAM);

  KeepStoredFormState(record, 3, header.minor, header.minutiaFormat & kAllMinutiaFormatBits, flags);
  NFStoredFormState& state = record.StoredFormState;
  state.StoredRidgeCountsType = header.ridgeCountsType;
  // Skipped ridge counts leave the type: the next update selects the lists.
  record.RidgeCountsType =
      IsValidRidgeCountsType(header.ridgeCountsType) ? NInt{header.ridgeCountsType} : 0;
  nbase::ByteReader body(bytes.Current(), header.size);
  body.Seek(header.headerSize);
  N_CHECK(ReadBody(body, record, header, flags));
  if (pInfo != nullptr) *pInfo = NFRecordInfo{3, header.minor, header.size, header.headerSize};
  return N_OK;
}

NResult ParseStoredSubRecordV3(NFRecord& record, NFSubRecord& subRecord) {
  const RidgeCountEncoding encoding =
      IsPalmRecord(record) ? RidgeCountEncoding::Wide : RidgeCountEncoding::Compact;
  return ParsePendingSet(record, subRecord, DecodeMinutiaeV3, encoding, RidgeCountsPadding::ToWord);
}

}  // namespace nrec
