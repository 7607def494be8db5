// Writing the version 2 stored form of finger records, as version 2.3 with a
// 22-byte header; the layout is described beside the reader.
#include <algorithm>
#include <span>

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

// The reader takes the low nibble as the minor version. Minor 3 makes it expect the product type
// and mask in the header and a G in each set, and take the minutia types of inverted sets
// unswapped, so the writer must keep to all three.
constexpr std::uint8_t kWrittenVersionV2 = 0x23;
// The header ends after the mask at offset 21, so the minutia format is the first byte behind it.
constexpr std::uint8_t kWrittenHeaderSize = 22;
constexpr std::uint64_t kLargestSize = 0xFFFF;
// The point blocks keep their counts in a nibble.
constexpr NInt kMaxPointCount = 15;

// What a save writes, decided once for measuring and writing.
struct PlanV2 {
  // The record's format less the fields the flags skip. The minutia size and the optional bytes of
  // each minutia both follow from it, so they have to agree.
  NInt minutiaFormat;
  std::uint64_t minutiaSize;
  NInt ridgeCountsType;
  // When false, the three point blocks are still written, each with a count of 0.
  bool points;
  std::uint64_t gridSize;  // sides and codes; 0 without a grid
  std::uint64_t size;
};

// Covers only the part of a set that varies. The few fixed bytes of a set are added in Plan, since
// the main set has more of them than the others.
std::uint64_t SetSize(const NFSubRecord& subRecord, const PlanV2& plan) {
  return plan.minutiaSize * static_cast<std::uint64_t>(subRecord.Minutiae.Count) +
         RidgeCountsLength(subRecord, plan.ridgeCountsType, RidgeCountEncoding::Compact);
}

template <typename Item>
std::uint64_t PointCount(const NList<Item>& list, const PlanV2& plan) {
  return plan.points ? static_cast<std::uint64_t>(list.Count) : 0;
}

// Version 2 keeps three kinds of minutiae.
NResult CheckStorableTypes(const NFSubRecord& subRecord) {
  const std::span minutiae(subRecord.Minutiae.Items,
                           static_cast<std::size_t>(subRecord.Minutiae.Count));
  // The reader refuses a set that holds this type, so it has to be caught before saving. An empty
  // set passes.
  const bool storable = std::none_of(
      minutiae.begin(), minutiae.end(),
      [](const NFMinutia& minutia) { return minutia.Type == kItemWordV2UnstorableMinutiaType; });
  return storable ? N_OK : nbase::Fail(N_E_ARGUMENT);
}

// What a save writes, checked to be what the reader takes back, and its
// size.
NResult Plan(const NFRecord& record, NUInt flags, PlanV2& plan) {
  // Every check comes before the first byte is written. The sizes summed here must match byte for
  // byte what the Write functions put out, because the total goes into the header ahead of the
  // data.
  N_CHECK(CheckSavedItems(record, flags));
  plan.minutiaFormat = WithoutSkippedFields(record.MinutiaFormat, flags);
  plan.minutiaSize = V2MinutiaSize(plan.minutiaFormat);
  plan.ridgeCountsType = SavedRidgeCountsType(record, flags);
  plan.points = (flags & NFR_SKIP_SINGULAR_POINTS) == 0;
  // The reader masks the count with 0xF, so 16 cores would come back as 0. Lists that are skipped
  // may be longer, as their count is written as 0.
  if (plan.points && (record.Cores.Count > kMaxPointCount || record.Deltas.Count > kMaxPointCount ||
                      record.DoubleCores.Count > kMaxPointCount)) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  N_CHECK(SavedBlockGridSize(record, flags, plan.gridSize));
  // With no items and no grid the writer still puts out 37 bytes: 23 for the header and format, 6
  // for the main set, 2 for each of the three point blocks and 2 for the grid length.
  plan.size = kV2FixedSize + kV2CoreSize * PointCount(record.Cores, plan) +
              kV2DeltaSize * PointCount(record.Deltas, plan) +
              kV2DoubleCoreSize * PointCount(record.DoubleCores, plan) + plan.gridSize;
  N_CHECK(ForEachPresentSubRecord(record, [&](const NFSubRecord& subRecord) {
    N_CHECK(CheckSavedSet(record, subRecord, plan.ridgeCountsType));
    N_CHECK(CheckStorableTypes(subRecord));
    const bool isMain = &subRecord == &record.SubRecord;
    // An additional set brings 4 fixed bytes of its own: G, count and the 2-byte ridge-counts
    // length. Those of the main set are already in the fixed size.
    plan.size += SetSize(subRecord, plan) + (isMain ? 0 : kV2AdditionalBlockSize);
    return N_OK;
  }));
  // The total size is a 16-bit field.
  if (plan.size > kLargestSize) return nbase::Fail(N_E_OVERFLOW, texts::kFingerRecordTooLargeForV2);
  return N_OK;
}

// Writes 23 bytes, the minutia format included, in the order the reader takes them. Impression
// type and pattern class share a byte: 2 and 5 give 0x25. The type fits its nibble because palm
// records are turned away earlier.
bool WriteHeader(nbase::ByteWriter& writer, const NFRecord& record, const PlanV2& plan) {
  return writer.PutBytes(kFingerRecordSignature, kFingerRecordSignatureLength) &&
         writer.PutU8(kWrittenVersionV2) && writer.PutU16(static_cast<std::uint16_t>(plan.size)) &&
         writer.PutU8(kWrittenHeaderSize) && writer.PutU16(record.Width) &&
         writer.PutU16(record.Height) && writer.PutU16(record.HorzResolution) &&
         writer.PutU16(record.VertResolution) &&
         writer.PutU8(static_cast<std::uint8_t>(record.Position)) &&
         writer.PutU8(
             static_cast<std::uint8_t>(record.ImpressionType << 4 | record.PatternClass)) &&
         writer.PutU8(record.Quality) && writer.PutU8(record.G) &&
         writer.PutU16(record.CbeffProductType) &&
         writer.PutU8(static_cast<std::uint8_t>(record.SubRecordMask)) &&
         writer.PutU8(static_cast<std::uint8_t>(plan.minutiaFormat));
}

bool WriteMinutiaV2(nbase::ByteWriter& writer, const NFMinutia& minutia, NInt minutiaFormat) {
  // The type sits just above the angle byte: type 2 with angle 64 packs as 0x240, which the reader
  // splits with a shift by 8 and a mask of 3.
  bool written = writer.PutU32(
      PackItemWordV2(minutia.X, minutia.Y, static_cast<NUInt>(minutia.Type) << 8 | minutia.Angle));
  // The optional bytes must keep the order quality, curvature, G. The reader tells them apart only
  // by the stored format, so a format with quality and G alone gives 4 + 1 + 1 = 6 bytes.
  if ((minutiaFormat & NFMF_HAS_QUALITY) != 0) written = written && writer.PutU8(minutia.Quality);
  if ((minutiaFormat & NFMF_HAS_CURVATURE) != 0) {
    written = written && writer.PutU8(minutia.Curvature);
  }
  if ((minutiaFormat & NFMF_HAS_G) != 0) written = written && writer.PutU8(minutia.G);
  return written;
}

// Only the main set carries the minutia size and the ridge-counts type; the reader applies its
// minutia size to the additional sets too, so all sets must be written from one plan.
bool WriteSet(nbase::ByteWriter& writer, const NFSubRecord& subRecord, const PlanV2& plan,
              bool isMain) {
  const NInt count = subRecord.Minutiae.Count;
  // Needed before the counts are written, as the length precedes them. The arguments match those
  // in SetSize, so the 16-bit cast below loses nothing once the total has passed its limit.
  const std::uint64_t ridgeCountsSize =
      RidgeCountsLength(subRecord, plan.ridgeCountsType, RidgeCountEncoding::Compact);
  bool written = writer.PutU8(subRecord.G) && writer.PutU8(static_cast<std::uint8_t>(count));
  if (isMain) written = written && writer.PutU8(static_cast<std::uint8_t>(plan.minutiaSize));
  for (NInt i = 0; written && i < count; ++i) {
    written = WriteMinutiaV2(writer, subRecord.Minutiae.Items[i], plan.minutiaFormat);
  }
  if (isMain) written = written && writer.PutU8(static_cast<std::uint8_t>(plan.ridgeCountsType));
  return written && writer.PutU16(static_cast<std::uint16_t>(ridgeCountsSize)) &&
         WriteRidgeCounts(writer, subRecord, plan.ridgeCountsType, RidgeCountEncoding::Compact);
}

template <typename Item, typename Encode>
bool WritePoints(nbase::ByteWriter& writer, const NList<Item>& list, const PlanV2& plan,
                 std::uint64_t itemSize, Encode encode) {
  const NInt count = plan.points ? list.Count : 0;
  // Both bytes are written even for an empty block: the reader always takes them and refuses an
  // item size below its own smallest.
  bool written = writer.PutU8(static_cast<std::uint8_t>(count)) &&
                 writer.PutU8(static_cast<std::uint8_t>(itemSize));
  for (NInt i = 0; written && i < count; ++i) written = encode(writer, list.Items[i]);
  return written;
}

bool WriteAllPoints(nbase::ByteWriter& writer, const NFRecord& record, const PlanV2& plan) {
  return WritePoints(writer, record.Cores, plan, kV2CoreSize,
                     [](nbase::ByteWriter& out, const NFCore& core) {
                       // The known bit, not the direction byte, tells the reader whether there is
                       // a direction; without it the angle is read as -1.
                       return out.PutU32(PackItemWordV2(
                           core.X, core.Y,
                           KnownDirectionBit(core.Angle, kItemWordV2KnownCoreDirection) |
                               StoredDirectionByte(core.Angle)));
                     }) &&
         WritePoints(writer, record.Deltas, plan, kV2DeltaSize,
                     [](nbase::ByteWriter& out, const NFDelta& delta) {
                       // Bit k stands for angle k + 1, so a delta with only its first and third
                       // directions known gets 1 | 4 = 5.
                       const NUInt known = KnownDirectionBit(delta.Angle1, 1u) |
                                           KnownDirectionBit(delta.Angle2, 2u) |
                                           KnownDirectionBit(delta.Angle3, 4u);
                       // All three direction bytes are written, known or not, which keeps each
                       // delta at 7 bytes.
                       return out.PutU32(PackItemWordV2(delta.X, delta.Y, known)) &&
                              out.PutU8(StoredDirectionByte(delta.Angle1)) &&
                              out.PutU8(StoredDirectionByte(delta.Angle2)) &&
                              out.PutU8(StoredDirectionByte(delta.Angle3));
                     }) &&
         WritePoints(writer, record.DoubleCores, plan, kV2DoubleCoreSize,
                     [](nbase::ByteWriter& out, const NFDoubleCore& doubleCore) {
                       return out.PutU32(PackItemWordV2(doubleCore.X, doubleCore.Y, 0));
                     });
}

// The grid is packed in place, behind its length.
bool WriteGrid(nbase::ByteWriter& writer, const NFRecord& record, const PlanV2& plan) {
  if (!writer.PutU16(static_cast<std::uint16_t>(plan.gridSize))) return false;
  // A zero length is the whole stored form of a missing grid; no side bytes follow it.
  if (plan.gridSize == 0) return true;
  NByte* grid = writer.Reserve(plan.gridSize);
  if (grid == nullptr) return false;
  // Has to fill exactly the reserved bytes, because the reader refuses codes that stop short of
  // the stored length or run past it.
  PackStoredBlockGrid(record.BlockOrientations, record.BoWidth, record.BoHeight, grid);
  return true;
}

}  // namespace

NResult WriteFingerRecordV2(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize) {
  // Checked before planning, since the version 2 reader refuses palm impression types.
  if (IsPalmRecord(record)) {
    return nbase::Fail(N_E_INVALID_OPERATION, texts::kPalmRecordInVersion2);
  }
  PlanV2 plan{};
  N_CHECK(Plan(record, flags, plan));
  return MeasureOrWrite(plan.size, pBuffer, bufferSize, pSize, [&](nbase::ByteWriter& writer) {
    bool written = WriteHeader(writer, record, plan) &&
                   WriteSet(writer, record.SubRecord, plan, true) &&
                   WriteAllPoints(writer, record, plan) && WriteGrid(writer, record, plan);
    // Ascending k writes the set of bit 0 first; k = 3 tests mask value 4. The header stores this
    // same mask, from which the reader knows which sets follow.
    for (int k = 1; written && k < kSubRecordCount; ++k) {
      if ((record.SubRecordMask & (1 << (k - 1))) != 0) {
        written = WriteSet(writer, record.*kSubRecords[k], plan, false);
      }
    }
    return written;
  });
}

}  // namespace nrec
