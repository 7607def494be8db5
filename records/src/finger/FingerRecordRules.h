// The value domains and limits of finger and palm records: what the setters,
// the item operations and the save operation accept.
#pragma once

#include <cstdint>

#include "biorecords/NFRecordLayout.h"

namespace nrec {

inline constexpr NInt kFirstPalmImpressionType = 10;
inline constexpr NInt kLastImpressionType = 15;
inline constexpr NInt kPalmFirstPosition = 20;
inline constexpr NInt kAllMinutiaFormatBits = NFMF_HAS_QUALITY | NFMF_HAS_CURVATURE | NFMF_HAS_G;
inline constexpr NInt kAllSubRecordMaskBits = 0x1F;
inline constexpr NInt kMaxBlockGridSide = 128;
inline constexpr NInt kMaxMinutiaQuality = 100;

inline bool IsPalmRecord(const NFRecord& record) {
  return record.ImpressionType >= kFirstPalmImpressionType;
}

NInt MaxMinutiaCount(bool isPalm);
// Cores, deltas and double cores alike.
NInt MaxPointCount(bool isPalm);

bool IsValidImpressionType(bool isPalm, NInt impressionType);
bool IsValidPosition(bool isPalm, NInt position);
bool IsValidPatternClass(bool isPalm, NInt patternClass);
bool IsValidRidgeCountsType(NInt ridgeCountsType);
bool IsValidMinutiaFormat(NInt minutiaFormat);
// Whether the high byte of the CBEFF product type allows the sub-record mask.
bool IsAllowedSubRecordMask(uint16_t cbeffProductType, NInt subRecordMask);

// The largest coordinate whose pixel (c x resolution + 250) / 500 lies below
// size; both values are at least 1.
NInt LargestCoordinateInside(uint16_t size, uint16_t resolution);

// The minutia with the neutral value in every field that the format does not
// keep: quality 0, curvature 255, G 255.
NFMinutia MaskedMinutia(const NFMinutia& minutia, NInt minutiaFormat);

// -10 without text for an item that the record cannot hold: a coordinate out
// of range (for a finger record, also outside the image), an angle out of
// range, or a minutia type or quality out of range. A minutia is checked as
// it is after MaskedMinutia.
NResult ValidateItem(const NFRecord& record, const NFMinutia& minutia);
NResult ValidateItem(const NFRecord& record, const NFCore& core);
NResult ValidateItem(const NFRecord& record, const NFDelta& delta);
NResult ValidateItem(const NFRecord& record, const NFDoubleCore& doubleCore);

// -7 with its text unless the record's grid memory is there and each side is
// 1 to 128: the extractor sets the grid in place.
NResult CheckBlockOrientations(const NFRecord& record);

// Whether the pixel of the coordinates lies inside the record's image. The
// item operations ask it of finger records only; saving asks it of palm
// records too, because the stored forms refuse points beyond the image.
bool IsInsideImage(const NFRecord& record, NInt x, NInt y);

}  // namespace nrec
