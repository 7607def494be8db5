// Reading the version 2 stored form of finger records ("NFR" 2.x), every
// minor version:
//
//   offset  width  field
//   0       3      "NFR"
//   3       1      version, major 2
//   4       2      total size
//   6       1      header size H: at least 19, at least 22 from minor 1 on
//   7       8      Width, Height, HorzResolution, VertResolution
//   15      1      Position
//   16      1      ImpressionType << 4 | PatternClass
//   17      2      Quality, G
//   19      2      CbeffProductType (minor 1 and later)
//   21      1      SubRecordMask (minor 1 and later)
//   H       1      MinutiaFormat
//   then the main minutia set, cores, deltas, double cores, the grid and one
//   set per bit of the mask, bit 0 first.
//
// A minutia set is its G (minor 2 and later), its minutia count, the bytes
// per minutia (main set only), the minutiae, the ridge-counts type (main set
// only), the ridge-counts length (2 bytes) and the ridge counts. Each point
// block is a count in its low nibble, the bytes per item and the items; the
// grid is its length m (2 bytes, 0 for none), the two sides less one and
// m - 2 bytes of codes.
//
// Every field is read within the stored size, so a variable part that takes
// the room of a later fixed field is refused where that field is read.
#include <bit>

#include "common/RecordsTexts.h"
#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"
#include "finger/storedforms/BlockOrientationCode.h"
#include "finger/storedforms/FingerItemWordV2.h"
#include "finger/storedforms/FingerStoredFormParts.h"
#include "finger/storedforms/FingerStoredForms.h"
#include "finger/storedforms/FingerStoredSizes.h"

namespace nrec {

namespace {

constexpr std::uint64_t kSmallestHeaderV2 = 19;
constexpr std::uint64_t kHeaderWithProductType = 22;
constexpr NByte kFirstMinorWithProductType = 1;
constexpr NByte kFirstMinorWithSetG = 2;
// Minors up to this one stored the two inverted kinds of minutiae swapped in
// the inverted sets.
constexpr NByte kLastMinorWithSwappedTypes = 2;
constexpr NByte kUnknownG = 255;
constexpr NUInt kMinutiaTypeBits = 3;
// Each side of the grid is stored less one, in a byte below 128.
constexpr NByte kGridSideByteLimit = 128;

struct HeaderV2 {
  NByte minor;
  std::uint16_t size;
  NByte headerSize;
  StoredRecordFields fields;
};

NResult ReadHeader(nbase::ByteReader bytes, HeaderV2& header) {
  NByte version = 0;
  std::uint8_t kindByte = 0;
  StoredRecordFields& fields = header.fields;
  std::uint8_t position = 0;
  std::uint8_t mask = 0;
  bytes.Seek(kFingerRecordVersionOffset);
  bytes.ReadU8(version);
  bytes.ReadU16(header.size);
  bytes.ReadU8(header.headerSize);
  header.minor = version & 0xF;
  if (header.headerSize < kSmallestHeaderV2) return Refuse(texts::kFingerHeaderSizeTooSmall);
  if (bytes.Size() < header.headerSize) return nbase::Fail(N_E_END_OF_STREAM);
  // The dispatch saw at least 19 bytes, and the header holds them all.
  bytes.ReadU16(fields.width);
  bytes.ReadU16(fields.height);
  bytes.ReadU16(fields.horzResolution);
  bytes.ReadU16(fields.vertResolution);
  bytes.ReadU8(position);
  bytes.ReadU8(kindByte);
  bytes.ReadU8(fields.quality);
  bytes.ReadU8(fields.g);
  fields.position = position;
  fields.impressionType = kindByte >> 4;
  fields.patternClass = kindByte & 0xF;
  // Version 2 keeps finger records only.
  if (fields.impressionType >= kFirstPalmImpressionType) return Refuse();
  if (header.minor >= kFirstMinorWithProductType) {
    if (header.headerSize < kHeaderWithProductType) {
      return Refuse(texts::kFingerHeaderSizeTooSmallForV21);
    }
    bytes.ReadU16(fields.cbeffProductType);
    bytes.ReadU8(mask);
    fields.subRecordMask = mask;
  }
  return N_OK;
}

// The bytes of a version 2 minutia set, checked against what is left.
class SetReaderV2 {
 public:
  SetReaderV2(NFRecord& record, nbase::ByteReader& body, NUInt flags)
      : record_(record), body_(body), flags_(flags) {}

  NResult ReadMain() {
    NFStoredFormState& state = record_.StoredFormState;
    StoredMinutiaSet set{};
    N_CHECK(ReadCount(set));
    if (!body_.ReadU8(state.StoredMinutiaSize)) return Refuse(texts::kNoSpaceForMinutiae);
    if (state.StoredMinutiaSize < state.MinutiaSize) {
      return Refuse(texts::kFingerMinutiaSizeTooSmall);
    }
    N_CHECK(ReadMinutiae(set));
    std::uint8_t type = 0;
    if (!body_.ReadU8(type)) return Refuse(texts::kNoSpaceForRidgeCounts);
    state.StoredRidgeCountsType = type;
    record_.RidgeCountsType =
        state.SkipRidgeCounts || !IsValidRidgeCountsType(type) ? 0 : NInt{type};
    N_CHECK(ReadRidgeCounts(set));
    return TakeStoredMinutiaSet(record_, record_.SubRecord, set, flags_);
  }

  NResult ReadAdditional(NFSubRecord& subRecord) {
    StoredMinutiaSet set{};
    N_CHECK(ReadCount(set));
    N_CHECK(ReadMinutiae(set));
    N_CHECK(ReadRidgeCounts(set));
    return TakeStoredMinutiaSet(record_, subRecord, set, flags_);
  }

 private:
  NResult ReadCount(StoredMinutiaSet& set) {
    set.g = kUnknownG;
    std::uint8_t count = 0;
    const bool read =
        (record_.StoredFormState.StoredMinor < kFirstMinorWithSetG || body_.ReadU8(set.g)) &&
        body_.ReadU8(count);
    set.minutiaCount = count;
    return read ? N_OK : Refuse(texts::kNoSpaceForMinutiae);
  }

  NResult ReadMinutiae(StoredMinutiaSet& set) {
    const std::uint64_t size =
        std::uint64_t{set.minutiaCount} * record_.StoredFormState.StoredMinutiaSize;
    return body_.ReadBytes(size, set.minutiae) ? N_OK : Refuse(texts::kNoSpaceForMinutiae);
  }

  NResult ReadRidgeCounts(StoredMinutiaSet& set) {
    std::uint16_t length = 0;
    if (!body_.ReadU16(length) || !body_.ReadBytes(length, set.ridgeCounts)) {
      return Refuse(texts::kNoSpaceForRidgeCounts);
    }
    set.ridgeCountsLength = length;
    return N_OK;
  }

  NFRecord& record_;
  nbase::ByteReader& body_;
  NUInt flags_;
};

// One kind of point block: its smallest item, its texts and its decoder.
template <typename Item>
struct PointBlockV2 {
  NList<Item> NFRecord::*list;
  std::uint8_t itemSize;
  const NWChar* itemSizeTooSmall;
  const NWChar* noSpace;
  Item (*decode)(nbase::ByteReader& item);
};

ItemWordV2 ReadWord(nbase::ByteReader& item) {
  std::uint32_t word = 0;
  item.ReadU32(word);
  return UnpackItemWordV2(word);
}

NFCore DecodeCore(nbase::ByteReader& item) {
  const ItemWordV2 word = ReadWord(item);
  const NInt angle = (word.own & kItemWordV2KnownCoreDirection) != 0 ? NInt(word.own & 0xFF) : -1;
  return {static_cast<uint16_t>(word.x), static_cast<uint16_t>(word.y), angle};
}

NFDelta DecodeDelta(nbase::ByteReader& item) {
  const ItemWordV2 word = ReadWord(item);
  NInt angles[3] = {};
  for (int k = 0; k < 3; ++k) {
    std::uint8_t direction = 0;
    item.ReadU8(direction);
    angles[k] = (word.own & (1u << k)) != 0 ? NInt{direction} : -1;
  }
  return {static_cast<uint16_t>(word.x), static_cast<uint16_t>(word.y), angles[0], angles[1],
          angles[2]};
}

NFDoubleCore DecodeDoubleCore(nbase::ByteReader& item) {
  const ItemWordV2 word = ReadWord(item);
  return {static_cast<uint16_t>(word.x), static_cast<uint16_t>(word.y)};
}

constexpr PointBlockV2<NFCore> kCores = {&NFRecord::Cores, kV2CoreSize,
                                         texts::kFingerCoreSizeTooSmall, texts::kNoSpaceForCores,
                                         DecodeCore};
constexpr PointBlockV2<NFDelta> kDeltas = {&NFRecord::Deltas, kV2DeltaSize,
                                           texts::kFingerDeltaSizeTooSmall,
                                           texts::kNoSpaceForDeltas, DecodeDelta};
constexpr PointBlockV2<NFDoubleCore> kDoubleCores = {
    &NFRecord::DoubleCores, kV2DoubleCoreSize, texts::kFingerDoubleCoreSizeTooSmall,
    texts::kNoSpaceForDoubleCores, DecodeDoubleCore};

template <typename Item>
NResult ReadPoints(nbase::ByteReader& body, NFRecord& record, const PointBlockV2<Item>& block,
                   bool skip) {
  std::uint8_t countByte = 0;
  std::uint8_t itemSize = 0;
  if (!body.ReadU8(countByte) || !body.ReadU8(itemSize)) return Refuse(block.noSpace);
  if (itemSize < block.itemSize) return Refuse(block.itemSizeTooSmall);
  const NInt count = countByte & 0xF;
  const std::uint8_t* items = nullptr;
  if (!body.ReadBytes(std::uint64_t{itemSize} * static_cast<std::uint64_t>(count), items)) {
    return Refuse(block.noSpace);
  }
  if (skip) return N_OK;
  NList<Item>& list = record.*block.list;
  N_CHECK(nbase::ListEnsureCapacity(list, count));
  const NFStoredFormState& state = record.StoredFormState;
  for (NInt i = 0; i < count; ++i) {
    nbase::ByteReader item(items + static_cast<std::uint64_t>(i) * itemSize, itemSize);
    const Item point = block.decode(item);
    if (point.X > state.MaxX || point.Y > state.MaxY) return Refuse();
    list.Items[i] = point;
  }
  list.Count = count;
  return N_OK;
}

NResult ReadGrid(nbase::ByteReader& body, NFRecord& record, NUInt flags, bool reload) {
  std::uint16_t length = 0;
  if (!body.ReadU16(length)) return Refuse(texts::kNoSpaceForBlockOrientations);
  if (length == 0) return N_OK;
  const std::uint8_t* grid = nullptr;
  if (length < 2) return Refuse();
  if (!body.ReadBytes(length, grid)) return Refuse(texts::kNoSpaceForBlockOrientations);
  if (grid[0] >= kGridSideByteLimit || grid[1] >= kGridSideByteLimit) return Refuse();
  if ((flags & NFR_SKIP_BLOCKED_ORIENTS) != 0) return N_OK;
  N_CHECK(ProvideBlockOrientations(record, NInt{grid[0]} + 1, NInt{grid[1]} + 1, reload));
  nbase::ByteReader codes(grid + 2, length - 2u);
  // Codes that end early or go on past the stored length are both damage.
  const NResult result =
      UnpackBlockOrientations(codes, record.BoWidth, record.BoHeight, record.BlockOrientations);
  if (NFailed(result) || codes.Remaining() != 0) return Refuse();
  return N_OK;
}

bool IsInvertedSet(const NFRecord& record, const NFSubRecord& subRecord) {
  return &subRecord == &record.InvertedSubRecord || &subRecord == &record.AuxInvertedSubRecord ||
         &subRecord == &record.LightInvertedSubRecord;
}

// A stored optional byte: read when the stored format has it, else the
// field's neutral value.
NByte ReadOptional(nbase::ByteReader& item, NBool stored, NByte neutral) {
  std::uint8_t value = neutral;
  if (stored) item.ReadU8(value);
  return value;
}

NResult DecodeMinutiaeV2(const NFRecord& record, NFSubRecord& subRecord) {
  const NFStoredFormState& state = record.StoredFormState;
  const bool swapTypes =
      state.StoredMinor <= kLastMinorWithSwappedTypes && IsInvertedSet(record, subRecord);
  for (NInt i = 0; i < subRecord.Minutiae.Count; ++i) {
    nbase::ByteReader item(
        subRecord.PendingMinutiae + static_cast<std::uint64_t>(i) * state.StoredMinutiaSize,
        state.StoredMinutiaSize);
    const ItemWordV2 word = ReadWord(item);
    NInt type = static_cast<NInt>(word.own >> 8 & kMinutiaTypeBits);
    if (word.x > state.MaxX || word.y > state.MaxY || type == kItemWordV2UnstorableMinutiaType) {
      return Refuse();
    }
    if (swapTypes && (type == 1 || type == 2)) type = 3 - type;
    NFMinutia minutia = {static_cast<uint16_t>(word.x),
                         static_cast<uint16_t>(word.y),
                         type,
                         static_cast<NByte>(word.own & 0xFF),
                         0,
                         255,
                         255};
    minutia.Quality = ReadOptional(item, state.StoredHasQuality, 0);
    minutia.Curvature = ReadOptional(item, state.StoredHasCurvature, 255);
    minutia.G = ReadOptional(item, state.StoredHasG, 255);
    if (minutia.Quality > kMaxMinutiaQuality) return Refuse();
    subRecord.Minutiae.Items[i] = MaskedMinutia(minutia, record.MinutiaFormat);
  }
  return N_OK;
}

// Everything after the header; body holds the stored size.
NResult ReadBody(nbase::ByteReader& body, NFRecord& record, NUInt flags, bool reload) {
  SetReaderV2 sets(record, body, flags);
  N_CHECK(sets.ReadMain());
  const bool mainOnly = (flags & NFR_MAIN_SUBRECORD_ONLY) != 0;
  const bool skipPoints = (flags & NFR_SKIP_SINGULAR_POINTS) != 0;
  if (mainOnly && skipPoints) return N_OK;
  N_CHECK(ReadPoints(body, record, kCores, skipPoints));
  N_CHECK(ReadPoints(body, record, kDeltas, skipPoints));
  N_CHECK(ReadPoints(body, record, kDoubleCores, skipPoints));
  if (mainOnly) return N_OK;
  N_CHECK(ReadGrid(body, record, flags, reload));
  for (int k = 1; k < kSubRecordCount; ++k) {
    if ((record.SubRecordMask & (1 << (k - 1))) != 0) {
      N_CHECK(sets.ReadAdditional(record.*kSubRecords[k]));
    }
  }
  return N_OK;
}

}  // namespace

NResult ReadFingerRecordV2(NFRecord& record, nbase::ByteReader bytes, NUInt flags, bool reload,
                           NFRecordInfo* pInfo) {
  HeaderV2 header{};
  N_CHECK(ReadHeader(bytes, header));
  N_CHECK(TakeStoredFields(record, header.fields, flags));
  // The main set's fixed part holds two more bytes than an additional set's.
  const std::uint64_t setFixedSize = header.minor >= kFirstMinorWithSetG ? 4 : 3;
  const std::uint64_t storedSets =
      1 +
      static_cast<std::uint64_t>(std::popcount(static_cast<NUInt>(header.fields.subRecordMask)));
  const std::uint64_t smallest = std::uint64_t{header.headerSize} + 11 + setFixedSize * storedSets;
  if (header.size < smallest) return Refuse(texts::kFingerStoredSizeTooSmall);
  if (bytes.Size() < header.size) return nbase::Fail(N_E_END_OF_STREAM);

  nbase::ByteReader body(bytes.Current(), header.size);
  body.Seek(header.headerSize);
  std::uint8_t storedFormat = 0;
  body.ReadU8(storedFormat);
  const NInt format = storedFormat & kAllMinutiaFormatBits;
  KeepStoredFormState(record, 2, header.minor, format, flags);
  record.StoredFormState.MinutiaSize = static_cast<NByte>(V2MinutiaSize(format));
  N_CHECK(ReadBody(body, record, flags, reload));
  if (pInfo != nullptr) *pInfo = NFRecordInfo{2, header.minor, header.size, header.headerSize};
  return N_OK;
}

NResult ParseStoredSubRecordV2(NFRecord& record, NFSubRecord& subRecord) {
  return ParsePendingSet(record, subRecord, DecodeMinutiaeV2, RidgeCountEncoding::Compact,
                         RidgeCountsPadding::None);
}

}  // namespace nrec
