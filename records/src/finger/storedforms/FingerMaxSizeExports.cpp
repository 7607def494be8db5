// NFRecordGetMaxSizeEx and NFRecordGetMaxSize: the largest stored size of a
// record with given counts, every present minutia set full and every
// variable neighbour list holding 16 neighbours.
#include <bit>

#include "finger/FingerRecordRules.h"
#include "finger/storedforms/FingerStoredSizes.h"

// -10 "<argument> is invalid", naming the argument.
#define NREC_FAIL_INVALID(argument) \
  ::nbase::Fail(N_E_ARGUMENT, u"" #argument " is invalid", u"" #argument)

namespace {

// One size question as the caller put it, still signed. The methods and the two size functions
// widen the counts to unsigned 64-bit values, so they may run only after GetMaxSize has checked
// the ranges; a negative count would otherwise become a huge one.
struct MaxSizeQuery {
  bool isPalm;
  NInt subRecordMask;
  NInt minutiaFormat;
  NInt minutiaCount;
  NInt ridgeCountsType;
  NInt coreCount;
  NInt deltaCount;
  NInt doubleCoreCount;
  NInt boWidth;
  NInt boHeight;

  // One set that is there whatever the mask says, plus one for each mask bit: 0x05 gives 3 and 0
  // gives 1.
  std::uint64_t SetCount() const {
    return 1 + static_cast<std::uint64_t>(std::popcount(static_cast<NUInt>(subRecordMask)));
  }
  // Assumes that each minutia has the largest neighbour count, which makes the result an upper
  // bound. The product is formed in 64 bits.
  std::uint64_t RidgeCountsOfSet(bool wide) const {
    return static_cast<std::uint64_t>(minutiaCount) *
           nrec::RidgeCountsSize(ridgeCountsType, NFR_MAX_MINUTIA_NEIGHBOR_COUNT, wide);
  }
};

// Both ends are allowed, so 0 passes. A grid side of 0 is thus valid here and means no grid.
bool IsCountInRange(NInt count, NInt limit) { return count >= 0 && count <= limit; }
bool IsGridSideInRange(NInt side) { return IsCountInRange(side, nrec::kMaxBlockGridSide); }

// The first set lies in the body without a block header, while each further set costs one more
// header. The ridge counts are always sized in the narrow encoding.
std::uint64_t MaxSizeV2(const MaxSizeQuery& query) {
  const auto minutiaCount = static_cast<std::uint64_t>(query.minutiaCount);
  const std::uint64_t setSize =
      nrec::V2MinutiaSize(query.minutiaFormat) * minutiaCount + query.RidgeCountsOfSet(false);
  // The grid packs into at most one byte per block, after its two side bytes.
  const std::uint64_t gridSize =
      query.boWidth != 0 && query.boHeight != 0
          ? static_cast<std::uint64_t>(query.boWidth) * static_cast<std::uint64_t>(query.boHeight) +
                2
          : 0;
  // setSize is counted once here and again for each additional set, hence SetCount() - 1: mask
  // 0x03 gives 3 sets, of which 2 bring an additional block.
  return nrec::kV2FixedSize + setSize +
         nrec::kV2CoreSize * static_cast<std::uint64_t>(query.coreCount) +
         nrec::kV2DeltaSize * static_cast<std::uint64_t>(query.deltaCount) +
         nrec::kV2DoubleCoreSize * static_cast<std::uint64_t>(query.doubleCoreCount) + gridSize +
         (query.SetCount() - 1) * (nrec::kV2AdditionalBlockSize + setSize);
}

// Here the first set has a block header like the others, so the whole block is multiplied. The
// padding belongs to each block and has to be applied before that multiplication. Palm records use
// the wide ridge counts.
std::uint64_t MaxSizeV3(const MaxSizeQuery& query) {
  const std::uint64_t blockSize =
      nrec::kV3BlockHeaderSize +
      nrec::kV3MinutiaSize * static_cast<std::uint64_t>(query.minutiaCount) +
      nrec::PaddedToWord(query.RidgeCountsOfSet(query.isPalm));
  return nrec::kV3HeaderSize + query.SetCount() * blockSize +
         nrec::kV3CoreSize * static_cast<std::uint64_t>(query.coreCount) +
         nrec::kV3DeltaSize * static_cast<std::uint64_t>(query.deltaCount) +
         nrec::kV3DoubleCoreSize * static_cast<std::uint64_t>(query.doubleCoreCount);
}

// The checks run in a fixed order, which decides the error a caller sees when several arguments
// are bad. *pSize is written only on success.
NResult GetMaxSize(NInt version, const MaxSizeQuery& query, NSizeType* pSize) {
  NErrorReset();
  if (!nrec::IsValidMinutiaFormat(query.minutiaFormat)) return nbase::Fail(N_E_ARGUMENT);
  const NInt pointLimit = nrec::MaxPointCount(query.isPalm);
  if (!IsCountInRange(query.minutiaCount, nrec::MaxMinutiaCount(query.isPalm)) ||
      !IsCountInRange(query.coreCount, pointLimit) ||
      !IsCountInRange(query.deltaCount, pointLimit) ||
      !IsCountInRange(query.doubleCoreCount, pointLimit)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  if (!nrec::IsValidRidgeCountsType(query.ridgeCountsType)) return nbase::Fail(N_E_ARGUMENT);
  // Only bits 0 to 4 name minutia sets; counting others would size sets
  // that no record has.
  const NInt subRecordMask = query.subRecordMask;
  // The macro turns its argument's spelling into the reported name, so the field is first copied
  // to a local named like the export's parameter. The copies of isPalm, boWidth and boHeight below
  // serve the same end.
  if ((subRecordMask & ~nrec::kAllSubRecordMaskBits) != 0) return NREC_FAIL_INVALID(subRecordMask);
  if (pSize == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pSize");
  // Version 0 asks for the default of the record's kind. An explicit 2 for a palm is refused below
  // instead of being changed to 3.
  if (version == 0) version = query.isPalm ? 3 : 2;
  std::uint64_t size = 0;
  if (version == 2) {
    const NBool isPalm = query.isPalm;
    if (isPalm) return NREC_FAIL_INVALID(isPalm);
    if (!IsGridSideInRange(query.boWidth) || !IsGridSideInRange(query.boHeight)) {
      return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
    }
    size = MaxSizeV2(query);
  } else if (version == 3) {
    // The version 3 size has no part for a grid, so a side other than 0 is refused rather than
    // ignored.
    const NInt boWidth = query.boWidth;
    const NInt boHeight = query.boHeight;
    if (boWidth != 0) return NREC_FAIL_INVALID(boWidth);
    if (boHeight != 0) return NREC_FAIL_INVALID(boHeight);
    size = MaxSizeV3(query);
  } else {
    return NREC_FAIL_INVALID(version);
  }
  *pSize = static_cast<NSizeType>(size);
  return N_OK;
}

}  // namespace

NResult NFRecordGetMaxSizeEx(NInt version, NBool isPalm, NInt subRecordMask, NInt minutiaFormat,
                             NInt minutiaCount, NInt ridgeCountsType, NInt coreCount,
                             NInt deltaCount, NInt doubleCoreCount, NInt boWidth, NInt boHeight,
                             NSizeType* pSize) {
  return GetMaxSize(version,
                    {isPalm != NFalse, subRecordMask, minutiaFormat, minutiaCount, ridgeCountsType,
                     coreCount, deltaCount, doubleCoreCount, boWidth, boHeight},
                    pSize);
}

// Takes all five mask bits, which sizes six minutia sets.
NResult NFRecordGetMaxSize(NInt version, NBool isPalm, NInt minutiaFormat, NInt minutiaCount,
                           NInt ridgeCountsType, NInt coreCount, NInt deltaCount,
                           NInt doubleCoreCount, NInt boWidth, NInt boHeight, NSizeType* pSize) {
  return NFRecordGetMaxSizeEx(version, isPalm, nrec::kAllSubRecordMaskBits, minutiaFormat,
                              minutiaCount, ridgeCountsType, coreCount, deltaCount, doubleCoreCount,
                              boWidth, boHeight, pSize);
}
