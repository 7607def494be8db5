/*
 * Votes several records into one, bit by bit. After the shape check the target gets its header
 * fields and then its blocks; a single record is copied, and more are counted eight at a time by
 * turning their bytes into bit columns and looking up each column's set bits.
 */
#include "face/templates/VoteRecords.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "nbase/NCheck.h"
#include "face/templates/BitCountTables.h"
#include "face/templates/FaceProductType.h"
#include "face/templates/SubrecordAppend.h"

namespace nle {

namespace {

// Transposes an 8 x 8 bit matrix held one row per byte: bit c of byte r
// moves to bit r of byte c.
uint64_t TransposeBits(uint64_t x) {
  // Three rounds swap bits across the diagonal, first single bits, then 2 x 2 and 4 x 4 blocks.
  // Bit 1 of byte 0 sits at position 1 and trades places with position 8, bit 0 of byte 1, hence
  // the shift by 7.
  uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
  x ^= t ^ (t << 7);
  t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
  x ^= t ^ (t << 14);
  t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
  x ^= t ^ (t << 28);
  return x;
}

// Per bit of one byte position of one subrecord, the number of records that
// set it, counted eight records at a time.
std::array<NInt, 8> CountSetBits(const NLRecord* const* ppRecords, NInt recordCount, NInt subrecord,
                                 NInt byte) {
  std::array<NInt, 8> counts{};
  // Ten records make a group of 8 and one of 2; the missing rows stay zero and add nothing to the
  // counts.
  for (NInt group = 0; group < recordCount; group += 8) {
    uint64_t rows = 0;
    const NInt groupEnd = group + 8 < recordCount ? group + 8 : recordCount;
    for (NInt r = group; r < groupEnd; ++r) {
      rows |= static_cast<uint64_t>(ppRecords[r]->Subrecords.Items[subrecord][byte])
              << (8 * (r - group));
    }
    const uint64_t columns = TransposeBits(rows);
    for (int bit = 0; bit < 8; ++bit) counts[bit] += kBitCounts[(columns >> (8 * bit)) & 0xFF];
  }
  return counts;
}

NResult CheckRecords(const NLRecord* const* ppRecords, NInt recordCount) {
  const NLRecord* first = ppRecords[0];
  if (first == nullptr || first->Subrecords.Count < 1 || first->SubrecordSize == 0) {
    return nbase::Fail(N_E_ARGUMENT, u"ppRecords is invalid", u"ppRecords");
  }
  for (NInt i = 1; i < recordCount; ++i) {
    const NLRecord* record = ppRecords[i];
    if (record == nullptr || record->Subrecords.Count != first->Subrecords.Count ||
        record->SubrecordSize != first->SubrecordSize) {
      return nbase::Fail(N_E_ARGUMENT, u"ppRecords[i] is invalid", u"ppRecords[i]");
    }
  }
  return N_OK;
}

NResult AppendCopies(const NLRecord* source, NLRecord* target) {
  for (NInt s = 0; s < source->Subrecords.Count; ++s) {
    NByte* block = nullptr;
    N_CHECK(AppendSubrecord(target, &block));
    std::memcpy(block, source->Subrecords.Items[s],
                static_cast<std::size_t>(source->SubrecordSize));
  }
  return N_OK;
}

NResult AppendVotes(const NLRecord* const* ppRecords, NInt recordCount, NLRecord* target) {
  const NInt subrecordCount = ppRecords[0]->Subrecords.Count;
  // Votes are written relative to this index, past any blocks the target already has.
  const NInt firstBlock = target->Subrecords.Count;
  for (NInt s = 0; s < subrecordCount; ++s) {
    NByte* block = nullptr;
    N_CHECK(AppendSubrecord(target, &block));
  }
  const NInt half = recordCount / 2;
  const bool even = recordCount % 2 == 0;
  // Carried through the whole record, not reset per byte, so the loop order of bytes outside and
  // subrecords inside decides which ties are set. Swapping the loops would change the result.
  bool lastTieSet = false;
  for (NInt byte = 0; byte < target->SubrecordSize; ++byte) {
    for (NInt s = 0; s < subrecordCount; ++s) {
      const std::array<NInt, 8> counts = CountSetBits(ppRecords, recordCount, s, byte);
      NByte voted = 0;
      for (int bit = 0; bit < 8; ++bit) {
        // With 5 records half is 2, so 3 votes set the bit. With 4 records 3 votes set it, 1
        // clears it and 2 is a tie.
        bool set = counts[bit] > half;
        if (even && counts[bit] == half) {
          lastTieSet = !lastTieSet;
          set = lastTieSet;
        }
        if (set) voted = static_cast<NByte>(voted | (1u << bit));
      }
      target->Subrecords.Items[firstBlock + s][byte] = voted;
    }
  }
  NLong qualitySum = 0;
  for (NInt i = 0; i < recordCount; ++i) qualitySum += ppRecords[i]->Quality;
  // Adding half before dividing rounds to nearest: qualities 50 and 51 give (101 + 1) / 2 = 51.
  target->Quality = static_cast<NByte>((qualitySum + half) / recordCount);
  return N_OK;
}

}  // namespace

NResult NleVoteRecords(const NLRecord* const* ppRecords, NInt recordCount, NLRecord* pGeneralized) {
  N_CHECK_NOT_NULL(ppRecords);
  N_CHECK_NOT_NULL(pGeneralized);
  if (recordCount < 1) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"recordCount is out of range", u"recordCount");
  }
  N_CHECK(CheckRecords(ppRecords, recordCount));
  const NLRecord* first = ppRecords[0];
  // The size must be set before any block is appended, because AppendSubrecord allocates by it.
  // The checks above run first, so refused input leaves the target untouched.
  pGeneralized->SubrecordSize = first->SubrecordSize;
  pGeneralized->Quality = first->Quality;
  pGeneralized->CbeffProductType = kFaceProductType;
  if (recordCount == 1) return AppendCopies(first, pGeneralized);
  return AppendVotes(ppRecords, recordCount, pGeneralized);
}

}  // namespace nle
