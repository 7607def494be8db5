// The NFRecord exports of stored version 1 and its block-orientation code.
// Each clears the thread's error record first.
#include "finger/FingerRecordRules.h"
#include "finger/storedforms/BlockOrientationCode.h"
#include "finger/storedforms/FingerRecordStorage.h"
#include "finger/storedforms/FingerStoredFormV1.h"

namespace {

// Unsigned, to match the comparison in IsAtMost. The core limit below serves deltas and double
// cores as well.
constexpr NUInt kMaxV1MinutiaCount = NFR_MAX_FINGER_MINUTIA_COUNT;
constexpr NUInt kMaxV1PointCount = NFR_MAX_FINGER_CORE_COUNT;

// Negative values count as large ones.
bool IsAtMost(NInt value, NUInt limit) { return static_cast<NUInt>(value) <= limit; }

// Packing and unpacking need a real grid, so 0 is refused here, though NFRecordGetMaxSizeV1
// accepts it as no grid.
bool IsGridSide(NInt side) { return side >= 1 && side <= nrec::kMaxBlockGridSide; }

}  // namespace

NResult NFRecordSaveToMemoryV1(HNFRecord hRecord, void* pBuffer, NSizeType bufferSize, NUInt flags,
                               NSizeType* pSize) {
  NErrorReset();
  return nrec::SaveFingerRecordV1(hRecord, pBuffer, bufferSize, flags, pSize);
}

// Takes the same path as a save, so it makes the same checks, updates the record and can fail in
// the same ways.
NResult NFRecordGetSizeV1(HNFRecord hRecord, NUInt flags, NSizeType* pSize) {
  return NFRecordSaveToMemoryV1(hRecord, nullptr, 0, flags, pSize);
}

// Cores, deltas and double cores are added into one point count for StoredSize. A grid counts only
// if both sides are nonzero; 10 x 12 blocks give 2 + 120 = 122 bytes.
NResult NFRecordGetMaxSizeV1(NInt minutiaFormat, NInt minutiaCount, NInt coreCount, NInt deltaCount,
                             NInt doubleCoreCount, NInt boWidth, NInt boHeight, NSizeType* pSize) {
  NErrorReset();
  if (!nrec::IsValidMinutiaFormat(minutiaFormat)) return nbase::Fail(N_E_ARGUMENT);
  const auto gridSideLimit = static_cast<NUInt>(nrec::kMaxBlockGridSide);
  // One comparison covers both ends of each range: -1 becomes 4294967295 and fails.
  if (!IsAtMost(minutiaCount, kMaxV1MinutiaCount) || !IsAtMost(coreCount, kMaxV1PointCount) ||
      !IsAtMost(deltaCount, kMaxV1PointCount) || !IsAtMost(doubleCoreCount, kMaxV1PointCount) ||
      !IsAtMost(boWidth, gridSideLimit) || !IsAtMost(boHeight, gridSideLimit)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  if (pSize == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL, nullptr, u"pSize");
  // A grid packs into at most one byte per block.
  const std::uint64_t gridSize =
      boWidth != 0 && boHeight != 0
          ? nrec::kBlockGridSidesSize + static_cast<std::uint64_t>(boWidth) * boHeight
          : 0;
  *pSize = static_cast<NSizeType>(nrec::v1::StoredSize(
      static_cast<std::uint64_t>(minutiaCount), (minutiaFormat & NFMF_HAS_CURVATURE) != 0,
      (minutiaFormat & NFMF_HAS_G) != 0,
      static_cast<std::uint64_t>(coreCount) + deltaCount + doubleCoreCount, gridSize));
  return N_OK;
}

// No buffer size is passed, so the caller must provide 2 + boWidth x boHeight bytes. The largest
// grid, 128 x 128, needs 16386, which fits the 16-bit size.
NResult NFRecordV1PackBO(NInt boWidth, NInt boHeight, const NByte* pBlockOrientations,
                         void* pBuffer, uint16_t* pSize) {
  NErrorReset();
  if (!IsGridSide(boWidth) || !IsGridSide(boHeight)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  N_CHECK_NOT_NULL(pBlockOrientations);
  N_CHECK_NOT_NULL(pBuffer);
  N_CHECK_NOT_NULL(pSize);
  *pSize = static_cast<uint16_t>(nrec::PackStoredBlockGrid(pBlockOrientations, boWidth, boHeight,
                                                           static_cast<NByte*>(pBuffer)));
  return N_OK;
}

// The buffer must start at the codes: the sides come as arguments, and the two side bytes that
// NFRecordV1PackBO writes first are not skipped here. With pBlockOrientations NULL only the length
// is found.
NResult NFRecordV1UnpackBO(const void* pBuffer, NSizeType bufferSize, NInt boWidth, NInt boHeight,
                           NByte* pBlockOrientations, uint16_t* pSize) {
  NErrorReset();
  N_CHECK_NOT_NULL(pBuffer);
  if (!IsGridSide(boWidth) || !IsGridSide(boHeight)) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  N_CHECK_NOT_NULL(pSize);
  nbase::ByteReader codes(pBuffer, bufferSize);
  // Moves the reader past the codes, so its position afterwards is their length in bytes. Bytes
  // after them are ignored, and *pSize stays unset on failure.
  N_CHECK(nrec::UnpackBlockOrientations(codes, boWidth, boHeight, pBlockOrientations));
  *pSize = static_cast<uint16_t>(codes.Position());
  return N_OK;
}
