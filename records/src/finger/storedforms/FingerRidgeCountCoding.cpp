/*
 * Writes and reads the ridge counts between minutiae and their neighbours, one group for each
 * minutia, in a compact or a wide encoding. The public functions derive a GroupLayout from the
 * ridge-count type and a SlotCoding from the encoding, then hand each neighbour list to WriteGroup
 * or ReadGroup. Both walk the slots in pairs, indexes before counts, so they must change together,
 * and with them the sizes that RidgeCountsLength adds up. The number of groups is not stored:
 * before reading, the set must already have its minutia count and its neighbour lists.
 */
#include "finger/storedforms/FingerRidgeCountCoding.h"

#include "finger/neighbors/Neighbors.h"
#include "finger/storedforms/FingerStoredSizes.h"

namespace nrec {

namespace {

// In a compact nibble 0 to 13 are exact, 14 means 14 or more and 15 means unknown. A count of 20
// therefore comes back as 14.
constexpr NInt kCompactUnknownCount = 15;
constexpr NInt kCompactLargestCount = 14;
// Stored in place of an index when a slot has no neighbour, so neither value can serve as a real
// position in its encoding.
constexpr NInt kCompactNoIndex = 0xFF;
constexpr NInt kWideNoIndex = 0xFFFF;

// How the groups of one type are laid out.
struct GroupLayout {
  // If false, the reader leaves Index empty, and that must not be taken to mean that the slot has
  // no count.
  bool storesIndexes;
  bool variable;  // type 132: a neighbour count first, pairs up to it
  NInt slots;     // slots of the fixed types
};

// No ridge counts and an unknown type both give zero slots, so their groups take no bytes.
GroupLayout LayoutOf(NInt ridgeCountsType) {
  using enum NFRidgeCountsType;
  switch (static_cast<NFRidgeCountsType>(ridgeCountsType)) {
    case FourNeighbors:
      return {false, false, 4};
    case EightNeighbors:
      return {false, false, 8};
    case FourNeighborsWithIndexes:
      return {true, false, 4};
    case EightNeighborsWithIndexes:
      return {true, false, 8};
    case VariableNeighborsWithIndexes:
      return {true, true, 0};
    case None:
      break;
  }
  return {false, false, 0};
}

// One encoding's way of storing a count and an index.
class SlotCoding {
 public:
  explicit SlotCoding(RidgeCountEncoding encoding) : wide_(encoding == RidgeCountEncoding::Wide) {}

  // The compact form puts a in the high nibble and b in the low one: counts 3 and 20 become 0x3E.
  // The wide form uses a byte for each.
  bool PutCounts(nbase::ByteWriter& writer, const NFMinutiaNeighbor& a,
                 const NFMinutiaNeighbor& b) const {
    if (wide_) return writer.PutU8(WideCount(a)) && writer.PutU8(WideCount(b));
    return writer.PutU8(static_cast<std::uint8_t>(CompactCount(a) << 4 | CompactCount(b)));
  }
  bool GetCounts(nbase::ByteReader& reader, NFMinutiaNeighbor& a, NFMinutiaNeighbor& b) const {
    std::uint8_t first = 0;
    if (wide_) {
      std::uint8_t second = 0;
      if (!reader.ReadU8(first) || !reader.ReadU8(second)) return false;
      a.RidgeCount = first;
      b.RidgeCount = second;
      return true;
    }
    if (!reader.ReadU8(first)) return false;
    a.RidgeCount = FromNibble(first >> 4);
    b.RidgeCount = FromNibble(first & 0xF);
    return true;
  }

  // Stores the value that PositionOf makes of the slot's Index, not the field itself. The compact
  // form keeps only 8 bits, so positions there must stay below 255.
  bool PutIndex(nbase::ByteWriter& writer, const NFMinutiaNeighbor& slot) const {
    const NInt index = slot.Index == kEmptySlotIndex ? NoIndex() : PositionOf(slot.Index);
    return wide_ ? writer.PutU16(static_cast<std::uint16_t>(index))
                 : writer.PutU8(static_cast<std::uint8_t>(index));
  }
  // The stored index, or -1.
  bool GetIndex(nbase::ByteReader& reader, NInt& index) const {
    NInt stored = 0;
    if (wide_) {
      std::uint16_t value = 0;
      if (!reader.ReadU16(value)) return false;
      stored = value;
    } else {
      std::uint8_t value = 0;
      if (!reader.ReadU8(value)) return false;
      stored = value;
    }
    // Turns the encoding's marker into the one value used in memory, so ReadGroup can test for an
    // empty slot without knowing the encoding.
    index = stored == NoIndex() ? kEmptySlotIndex : stored;
    return true;
  }

  // Type 132 begins each group with the neighbour count, and a zero byte in
  // the wide encoding.
  bool PutNeighborCount(nbase::ByteWriter& writer, NInt count) const {
    return writer.PutU8(static_cast<std::uint8_t>(count)) && (!wide_ || writer.PutU8(0));
  }
  // Input that ends early gives N_E_FORMAT as well.
  NResult GetNeighborCount(nbase::ByteReader& reader, NInt& count) const {
    std::uint8_t stored = 0;
    std::uint8_t reserved = 0;
    if (!reader.ReadU8(stored) || (wide_ && !reader.ReadU8(reserved))) {
      return nbase::Fail(N_E_FORMAT);
    }
    // The limit keeps ReadGroup within the neighbour array. In the compact encoding reserved is
    // not read and stays 0, so the second test passes.
    if (stored > NFR_MAX_MINUTIA_NEIGHBOR_COUNT || reserved != 0) return nbase::Fail(N_E_FORMAT);
    count = stored;
    return N_OK;
  }

 private:
  NInt NoIndex() const { return wide_ ? kWideNoIndex : kCompactNoIndex; }

  // An empty slot is written as unknown, whatever its RidgeCount holds.
  static std::uint8_t WideCount(const NFMinutiaNeighbor& slot) {
    return slot.Index == kEmptySlotIndex ? kUnknownRidgeCount
                                         : static_cast<std::uint8_t>(slot.RidgeCount);
  }
  // The test for unknown has to precede the cap, or an unknown count would be stored as a known
  // one.
  static std::uint8_t CompactCount(const NFMinutiaNeighbor& slot) {
    const NInt count = slot.RidgeCount & 0xFF;
    if (slot.Index == kEmptySlotIndex || count == kUnknownRidgeCount) return kCompactUnknownCount;
    return static_cast<std::uint8_t>(count < kCompactLargestCount ? count : kCompactLargestCount);
  }
  static NInt FromNibble(NInt nibble) {
    return nibble == kCompactUnknownCount ? kUnknownRidgeCount : nibble;
  }

  bool wide_;
};

// Fixed types write all their slots whatever list.Count says; type 132 writes list.Count of them.
// Five neighbours make three pairs: 1 + 3 x 3 = 10 bytes compact, or 2 + 3 x 6 = 20 wide.
bool WriteGroup(nbase::ByteWriter& writer, const NFMinutiaNeighborList& list,
                const GroupLayout& layout, const SlotCoding& coding) {
  const NInt slots = layout.variable ? list.Count : layout.slots;
  if (layout.variable && !coding.PutNeighborCount(writer, slots)) return false;
  for (NInt k = 0; k < slots; k += 2) {
    const NFMinutiaNeighbor& first = list.Neighbors[k];
    // An odd count's last pair has an empty second half.
    const NFMinutiaNeighbor& second = k + 1 < slots ? list.Neighbors[k + 1] : kEmptySlot;
    if (layout.storesIndexes &&
        !(coding.PutIndex(writer, first) && coding.PutIndex(writer, second))) {
      return false;
    }
    if (!coding.PutCounts(writer, first, second)) return false;
  }
  return true;
}

NResult ReadGroup(nbase::ByteReader& reader, NFMinutiaNeighborList& list, NInt minutiaCount,
                  const GroupLayout& layout, const SlotCoding& coding) {
  // Clears what an earlier read left, so slots that are not stored stay empty. Count is set only
  // after the last pair has been read.
  list = kEmptyNeighborList;
  NInt slots = layout.slots;
  if (layout.variable) N_CHECK(coding.GetNeighborCount(reader, slots));
  for (NInt k = 0; k < slots; k += 2) {
    NFMinutiaNeighbor first = kEmptySlot;
    NFMinutiaNeighbor second = kEmptySlot;
    if (layout.storesIndexes &&
        !(coding.GetIndex(reader, first.Index) && coding.GetIndex(reader, second.Index))) {
      return nbase::Fail(N_E_FORMAT);
    }
    if (!coding.GetCounts(reader, first, second)) return nbase::Fail(N_E_FORMAT);
    for (const NFMinutiaNeighbor* slot : {&first, &second}) {
      // An empty index is -1 and passes. With 40 minutiae 39 is the last valid index. The padding
      // half of an odd count is checked too, though it is then dropped.
      if (slot->Index >= minutiaCount) return nbase::Fail(N_E_FORMAT);
    }
    // A slot that stores no neighbour is empty, whatever count it holds.
    if (layout.storesIndexes && first.Index == kEmptySlotIndex) first = kEmptySlot;
    if (layout.storesIndexes && second.Index == kEmptySlotIndex) second = kEmptySlot;
    list.Neighbors[k] = first;
    // With an odd count the last second half is padding: its bytes had to be read to reach the
    // next group, but it is no neighbour.
    if (k + 1 < slots) list.Neighbors[k + 1] = second;
  }
  list.Count = slots;
  return N_OK;
}

}  // namespace

// Uses each list's own Count, which matters for type 132, where groups differ in length.
std::uint64_t RidgeCountsLength(const NFSubRecord& subRecord, NInt ridgeCountsType,
                                RidgeCountEncoding encoding) {
  const bool wide = encoding == RidgeCountEncoding::Wide;
  std::uint64_t length = 0;
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
    length += RidgeCountsSize(ridgeCountsType, subRecord.MinutiaeNeighbors.Items[i].Count, wide);
  }
  return length;
}

// Stops with false as soon as the writer refuses a byte; what was written before that stays in the
// buffer.
bool WriteRidgeCounts(nbase::ByteWriter& writer, const NFSubRecord& subRecord, NInt ridgeCountsType,
                      RidgeCountEncoding encoding) {
  const GroupLayout layout = LayoutOf(ridgeCountsType);
  const SlotCoding coding(encoding);
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
    if (!WriteGroup(writer, subRecord.MinutiaeNeighbors.Items[i], layout, coding)) return false;
  }
  return true;
}

// Indexes are checked against Minutiae.Count, so that has to be set first. After a failure the
// earlier groups keep what was read, and the caller has to discard them.
NResult ReadRidgeCounts(nbase::ByteReader& reader, NFSubRecord& subRecord, NInt ridgeCountsType,
                        RidgeCountEncoding encoding) {
  const GroupLayout layout = LayoutOf(ridgeCountsType);
  const SlotCoding coding(encoding);
  for (NInt i = 0; i < subRecord.MinutiaeNeighbors.Count; ++i) {
    N_CHECK(ReadGroup(reader, subRecord.MinutiaeNeighbors.Items[i], subRecord.Minutiae.Count,
                      layout, coding));
  }
  return N_OK;
}

}  // namespace nrec
