// Writing the version 3 stored form of finger and palm records, as version
// 3.0 with a 32-byte header; the layout is described beside the reader.
// Version 3 keeps no grid of block orientations.
#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"
#include "finger/storedforms/FingerStoredFormParts.h"
#include "finger/storedforms/FingerStoredForms.h"
#include "finger/storedforms/FingerStoredSizes.h"

namespace nrec {

namespace {

// The high four bits hold the major version and the low four the minor one, so 0x30 stands for
// 3.0.
constexpr std::uint8_t kWrittenVersionV3 = 0x30;

// Plan fills this once, before a byte is written, and the block, header and point writers read it.
// Sizing and writing thus share the same choices; a writer that derived its own could put out a
// different number of bytes than the header announces.
struct PlanV3 {
  NInt minutiaFormat;
  NInt ridgeCountsType;
  RidgeCountEncoding encoding;
  NInt pointCounts[3];  // cores, deltas, double cores
  // Summed in 64 bits so that Plan can compare the true total with the 32-bit limit instead of a
  // wrapped one.
  std::uint64_t size;
};

// Both Plan and WriteBlock take the padded length from here, which keeps the total in the record
// header equal to the sum of the blocks. A raw length of 6 bytes gives 8, and one of 8 stays 8.
std::uint64_t RidgeCountsSize(const NFSubRecord& subRecord, const PlanV3& plan) {
  return PaddedToWord(RidgeCountsLength(subRecord, plan.ridgeCountsType, plan.encoding));
}

// What a save writes, checked to be what the reader takes back, and its
// size.
NResult Plan(const NFRecord& record, NUInt flags, PlanV3& plan) {
  N_CHECK(CheckSavedItems(record, flags));
  const bool isPalm = IsPalmRecord(record);
  plan.minutiaFormat = WithoutSkippedFields(record.MinutiaFormat, flags);
  plan.ridgeCountsType = SavedRidgeCountsType(record, flags);
  // Palm records use the wide encoding, with a byte per count and two per neighbor index; finger
  // records use a nibble and a byte.
  plan.encoding = isPalm ? RidgeCountEncoding::Wide : RidgeCountEncoding::Compact;
  const bool points = (flags & NFR_SKIP_SINGULAR_POINTS) == 0;
  plan.pointCounts[0] = points ? record.Cores.Count : 0;
  plan.pointCounts[1] = points ? record.Deltas.Count : 0;
  plan.pointCounts[2] = points ? record.DoubleCores.Count : 0;
  // WriteHeader narrows each of these counts to a single byte, so the limit has to be enforced
  // before that. Skipped kinds count as 0 here, and their lists are not looked at.
  for (NInt count : plan.pointCounts) {
    if (count > MaxPointCount(isPalm)) return nbase::Fail(N_E_ARGUMENT);
  }
  // The part of the size that does not depend on minutiae. With 2 cores, 1 delta and no double
  // core it is 32 + 16 + 8 = 56 bytes.
  plan.size = kV3HeaderSize + kV3CoreSize * static_cast<std::uint64_t>(plan.pointCounts[0]) +
              kV3DeltaSize * static_cast<std::uint64_t>(plan.pointCounts[1]) +
              kV3DoubleCoreSize * static_cast<std::uint64_t>(plan.pointCounts[2]);
  // Each present set adds one block. 30 minutiae with 60 bytes of padded ridge counts add 12 + 240
  // + 60 = 312 bytes. The terms must match those WriteBlock puts in the block's length field.
  N_CHECK(ForEachPresentSubRecord(record, [&](const NFSubRecord& subRecord) {
    N_CHECK(CheckSavedSet(record, subRecord, plan.ridgeCountsType));
    plan.size += kV3BlockHeaderSize +
                 kV3MinutiaSize * static_cast<std::uint64_t>(subRecord.Minutiae.Count) +
                 RidgeCountsSize(subRecord, plan);
    return N_OK;
  }));
  // The header keeps the total in 32 bits. As every block is part of that total, this one test
  // also covers the 32-bit block and ridge-count lengths that WriteBlock narrows.
  if (plan.size > UINT32_MAX) return nbase::Fail(N_E_OVERFLOW);
  return N_OK;
}

// The order of the chain is the byte order of the header, and the first put that fails ends it.
// The fields add up to 31 bytes and the closing zero makes 32, the kV3HeaderSize also stored in
// the header; a field added or resized here has to keep that sum.
bool WriteHeader(nbase::ByteWriter& writer, const NFRecord& record, const PlanV3& plan) {
  return writer.PutBytes(kFingerRecordSignature, kFingerRecordSignatureLength) &&
         writer.PutU8(kWrittenVersionV3) && writer.PutU32(static_cast<std::uint32_t>(plan.size)) &&
         writer.PutU16(static_cast<std::uint16_t>(kV3HeaderSize)) &&
         writer.PutU8(static_cast<std::uint8_t>(record.ImpressionType)) &&
         writer.PutU8(static_cast<std::uint8_t>(record.Position)) && writer.PutU16(record.Width) &&
         writer.PutU16(record.Height) && writer.PutU16(record.HorzResolution) &&
         writer.PutU16(record.VertResolution) &&
         writer.PutU8(static_cast<std::uint8_t>(record.PatternClass)) &&
         writer.PutU8(record.Quality) && writer.PutU8(record.G) &&
         writer.PutU8(static_cast<std::uint8_t>(record.SubRecordMask)) &&
         writer.PutU16(record.CbeffProductType) &&
         writer.PutU8(static_cast<std::uint8_t>(plan.minutiaFormat)) &&
         writer.PutU8(static_cast<std::uint8_t>(plan.ridgeCountsType)) &&
         writer.PutU8(static_cast<std::uint8_t>(plan.pointCounts[0])) &&
         writer.PutU8(static_cast<std::uint8_t>(plan.pointCounts[1])) &&
         writer.PutU8(static_cast<std::uint8_t>(plan.pointCounts[2])) && writer.PutU8(0);
}

// Type shares the first word with X: X has the low 14 bits, so up to 16383, and Type the top two.
// X 300 with Type 2 is stored as 300 + 32768 = 33068. The minutia is masked with the planned
// format first, yet it takes 8 bytes whatever that format keeps.
bool WriteMinutiaV3(nbase::ByteWriter& writer, const NFMinutia& minutia, NInt minutiaFormat) {
  const NFMinutia stored = MaskedMinutia(minutia, minutiaFormat);
  return writer.PutU16(static_cast<std::uint16_t>(stored.X | stored.Type << 14)) &&
         writer.PutU16(stored.Y) && writer.PutU8(stored.Angle) && writer.PutU8(stored.Quality) &&
         writer.PutU8(stored.Curvature) && writer.PutU8(stored.G);
}

// A block is its 12-byte header (4 + 1 + 1 + 2 + 4), the minutiae, the ridge counts and zero
// padding. The first length covers the whole block, header and padding included, while the last
// one covers the padded ridge counts alone.
bool WriteBlock(nbase::ByteWriter& writer, const NFSubRecord& subRecord, const PlanV3& plan) {
  const auto count = static_cast<std::uint64_t>(subRecord.Minutiae.Count);
  const std::uint64_t ridgeCountsSize = RidgeCountsSize(subRecord, plan);
  bool written = writer.PutU32(static_cast<std::uint32_t>(
                     kV3BlockHeaderSize + kV3MinutiaSize * count + ridgeCountsSize)) &&
                 writer.PutU8(static_cast<std::uint8_t>(kV3BlockHeaderSize)) &&
                 writer.PutU8(subRecord.G) && writer.PutU16(static_cast<std::uint16_t>(count)) &&
                 writer.PutU32(static_cast<std::uint32_t>(ridgeCountsSize));
  for (NInt i = 0; written && i < subRecord.Minutiae.Count; ++i) {
    written = WriteMinutiaV3(writer, subRecord.Minutiae.Items[i], plan.minutiaFormat);
  }
  // Taken after the minutiae and before the ridge counts, so it marks where the padded ridge
  // counts must stop. If they start at position 100 and take 6 bytes, end is 108 and the loop
  // below adds two zeros.
  const std::uint64_t end = writer.Position() + ridgeCountsSize;
  written = written && WriteRidgeCounts(writer, subRecord, plan.ridgeCountsType, plan.encoding);
  while (written && writer.Position() < end) written = writer.PutU8(0);
  return written;
}

// Eight bytes: two words, the direction byte and three zeros. Bit 15 of the x word tells whether
// the direction is known, so X has to stay below 32768. X 200 with a known direction becomes
// 0x80C8.
bool WritePoint(nbase::ByteWriter& writer, const NFCore& core) {
  return writer.PutU16(
             static_cast<std::uint16_t>(core.X | KnownDirectionBit(core.Angle, kV3WordBit15))) &&
         writer.PutU16(core.Y) && writer.PutU8(StoredDirectionByte(core.Angle)) &&
         writer.PutU8(0) && writer.PutU16(0);
}

// Three directions need three flags: the first two take bits 15 and 14 of the x word, the third
// bit 15 of the y word. X therefore has 14 bits and Y 15. Three direction bytes and a zero
// complete the 8 bytes.
bool WritePoint(nbase::ByteWriter& writer, const NFDelta& delta) {
  return writer.PutU16(static_cast<std::uint16_t>(delta.X |
                                                  KnownDirectionBit(delta.Angle1, kV3WordBit15) |
                                                  KnownDirectionBit(delta.Angle2, kV3WordBit14))) &&
         writer.PutU16(
             static_cast<std::uint16_t>(delta.Y | KnownDirectionBit(delta.Angle3, kV3WordBit15))) &&
         writer.PutU8(StoredDirectionByte(delta.Angle1)) &&
         writer.PutU8(StoredDirectionByte(delta.Angle2)) &&
         writer.PutU8(StoredDirectionByte(delta.Angle3)) && writer.PutU8(0);
}

// Double cores carry no direction, hence 4 bytes and no flag bits.
bool WritePoint(nbase::ByteWriter& writer, const NFDoubleCore& doubleCore) {
  return writer.PutU16(doubleCore.X) && writer.PutU16(doubleCore.Y);
}

// The item type selects the WritePoint overload. The count comes from the plan and not from the
// list, so that skipped points write nothing even when the list holds some; a count of 0 succeeds.
template <typename Item>
bool WritePoints(nbase::ByteWriter& writer, const NList<Item>& list, NInt count) {
  bool written = true;
  for (NInt i = 0; written && i < count; ++i) written = WritePoint(writer, list.Items[i]);
  return written;
}

}  // namespace

// Planning comes first because MeasureOrWrite needs the exact size, whether it only reports it or
// also writes. The callback has to produce exactly plan.size bytes.
NResult WriteFingerRecordV3(NFRecord& record, void* pBuffer, NSizeType bufferSize, NUInt flags,
                            NSizeType* pSize) {
  PlanV3 plan{};
  N_CHECK(Plan(record, flags, plan));
  return MeasureOrWrite(plan.size, pBuffer, bufferSize, pSize, [&](nbase::ByteWriter& writer) {
    bool written = WriteHeader(writer, record, plan);
    for (int k = 0; written && k < kSubRecordCount; ++k) {
      // The main set at index 0 has no mask bit and is written even when empty; set k uses bit k -
      // 1. A mask of 5 writes sets 0, 1 and 3. These must be the sets that Plan counted.
      if (k == 0 || (record.SubRecordMask & (1 << (k - 1))) != 0) {
        written = WriteBlock(writer, record.*kSubRecords[k], plan);
      }
    }
    // The points follow all the blocks, in the order of their counts in the header.
    return written && WritePoints(writer, record.Cores, plan.pointCounts[0]) &&
           WritePoints(writer, record.Deltas, plan.pointCounts[1]) &&
           WritePoints(writer, record.DoubleCores, plan.pointCounts[2]);
  });
}

}  // namespace nrec
