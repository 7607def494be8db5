/*
 * Decides which header values, points, angles and minutia fields a finger or palm record may hold.
 * Where the limits differ by kind, the kind comes in as a flag or is read from the record's
 * impression type. The predicates only answer yes or no; ValidateItem and CheckBlockOrientations
 * turn a refusal into an error code. No function here changes the record it is given.
 */
#include "finger/FingerRecordRules.h"

#include "nbase/NCheck.h"
#include "common/RecordsTexts.h"

namespace nrec {

namespace {

constexpr NInt kMaxFingerCoordinate = 2047;
constexpr NInt kMaxPalmCoordinate = 16383;
constexpr NInt kLastFingerPosition = 10;
constexpr NInt kLastPalmPosition = 36;
constexpr NInt kLastFingerPatternClass = 12;
constexpr NInt kUnknownFingerPatternClass = 15;
constexpr NInt kMinutiaTypeCount = 4;
// Lies directly below 0, so one range test from -1 to 255 covers both known and unknown angles.
constexpr NInt kUnknownAngle = -1;
constexpr NInt kMaxAngle = 255;
// Compared with the product type shifted right by 8, so it matches 0x0100 to 0x01FF.
constexpr uint16_t kFullExtractorProduct = 1;
constexpr uint16_t kLightExtractorProduct = 2;
// Coordinates count 1/500 inch.
constexpr NInt kCoordinateUnitsPerInch = 500;

bool IsInRange(NInt value, NInt first, NInt last) { return value >= first && value <= last; }

bool IsValidAngle(NInt angle) { return IsInRange(angle, kUnknownAngle, kMaxAngle); }

// A finger point must pass both the fixed limit and the image test; a palm point only needs the
// fixed limit, even if it lies beyond the image.
NResult ValidatePoint(const NFRecord& record, NInt x, NInt y) {
  const bool valid =
      IsPalmRecord(record)
          ? x <= kMaxPalmCoordinate && y <= kMaxPalmCoordinate
          : x <= kMaxFingerCoordinate && y <= kMaxFingerCoordinate && IsInsideImage(record, x, y);
  return valid ? N_OK : nbase::Fail(N_E_ARGUMENT);
}

}  // namespace

NInt MaxMinutiaCount(bool isPalm) {
  return isPalm ? NFR_MAX_PALM_MINUTIA_COUNT : NFR_MAX_FINGER_MINUTIA_COUNT;
}

NInt MaxPointCount(bool isPalm) {
  return isPalm ? NFR_MAX_PALM_CORE_COUNT : NFR_MAX_FINGER_CORE_COUNT;
}

bool IsValidImpressionType(bool isPalm, NInt impressionType) {
  // The finger range ends right below the first palm type, so the two ranges cannot overlap and
  // the type alone tells the kind.
  return isPalm ? IsInRange(impressionType, kFirstPalmImpressionType, kLastImpressionType)
                : IsInRange(impressionType, 0, kFirstPalmImpressionType - 1);
}

bool IsValidPosition(bool isPalm, NInt position) {
  return isPalm ? IsInRange(position, kPalmFirstPosition, kLastPalmPosition)
                : IsInRange(position, 0, kLastFingerPosition);
}

bool IsValidPatternClass(bool isPalm, NInt patternClass) {
  if (isPalm) return patternClass == 0;
  // 13 and 14 are refused: 15 stands apart from the range 0 to 12.
  return IsInRange(patternClass, 0, kLastFingerPatternClass) ||
         patternClass == kUnknownFingerPatternClass;
}

bool IsValidRidgeCountsType(NInt ridgeCountsType) {
  // There is no default case, so a compiler that checks enum switches can report a new enumerator
  // that is not handled here.
  switch (static_cast<NFRidgeCountsType>(ridgeCountsType)) {
    case NFRidgeCountsType::None:
    case NFRidgeCountsType::FourNeighbors:
    case NFRidgeCountsType::EightNeighbors:
    case NFRidgeCountsType::FourNeighborsWithIndexes:
    case NFRidgeCountsType::EightNeighborsWithIndexes:
    case NFRidgeCountsType::VariableNeighborsWithIndexes:
      return true;
  }
  return false;
}

bool IsValidMinutiaFormat(NInt minutiaFormat) {
  // A range test works as a bit test only while the format bits together are the lowest bits
  // without a gap.
  return IsInRange(minutiaFormat, 0, kAllMinutiaFormatBits);
}

bool IsAllowedSubRecordMask(uint16_t cbeffProductType, NInt subRecordMask) {
  switch (cbeffProductType >> 8) {
    case kFullExtractorProduct:
      // Bit 0 is the inverted set, bits 1 and 2 the two auxiliary sets. The sets therefore come in
      // groups: mask 3, with just one auxiliary set, is refused.
      return subRecordMask == 0 || subRecordMask == 1 || subRecordMask == 7 ||
             subRecordMask == kAllSubRecordMaskBits;
    case kLightExtractorProduct:
      return subRecordMask == 0 || subRecordMask == 1;
    default:
      return subRecordMask == 0;
  }
}

NInt LargestCoordinateInside(uint16_t size, uint16_t resolution) {
  // (x x resolution + 250) / 500 < size  <=>  x x resolution <= 500 x size - 251.
  return (kCoordinateUnitsPerInch * NInt{size} - kCoordinateUnitsPerInch / 2 - 1) / resolution;
}

bool IsInsideImage(const NFRecord& record, NInt x, NInt y) {
  return x <= LargestCoordinateInside(record.Width, record.HorzResolution) &&
         y <= LargestCoordinateInside(record.Height, record.VertResolution);
}

NResult CheckBlockOrientations(const NFRecord& record) {
  // A side of 0 fails here, so a caller that accepts a record without a grid must test for that
  // first, as CopyBlockOrientations does.
  const bool readable = record.BlockOrientations != nullptr &&
                        IsInRange(record.BoWidth, 1, kMaxBlockGridSide) &&
                        IsInRange(record.BoHeight, 1, kMaxBlockGridSide);
  return readable ? N_OK : nbase::Fail(N_E_INVALID_OPERATION, texts::kInvalidBlockOrientations);
}

NFMinutia MaskedMinutia(const NFMinutia& minutia, NInt minutiaFormat) {
  NFMinutia masked = minutia;
  if ((minutiaFormat & NFMF_HAS_QUALITY) == 0) masked.Quality = 0;
  if ((minutiaFormat & NFMF_HAS_CURVATURE) == 0) masked.Curvature = 255;
  if ((minutiaFormat & NFMF_HAS_G) == 0) masked.G = 255;
  return masked;
}

NResult ValidateItem(const NFRecord& record, const NFMinutia& minutia) {
  N_CHECK(ValidatePoint(record, minutia.X, minutia.Y));
  // Types 0 to 3 are valid. A quality above 100 fails here unless MaskedMinutia has already set it
  // to 0 for a format without qualities.
  if (!IsInRange(minutia.Type, 0, kMinutiaTypeCount - 1) || minutia.Quality > kMaxMinutiaQuality) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  return N_OK;
}

NResult ValidateItem(const NFRecord& record, const NFCore& core) {
  N_CHECK(ValidatePoint(record, core.X, core.Y));
  return IsValidAngle(core.Angle) ? N_OK : nbase::Fail(N_E_ARGUMENT);
}

NResult ValidateItem(const NFRecord& record, const NFDelta& delta) {
  N_CHECK(ValidatePoint(record, delta.X, delta.Y));
  // Each of the three angles may be unknown (-1) independently of the others.
  const bool valid =
      IsValidAngle(delta.Angle1) && IsValidAngle(delta.Angle2) && IsValidAngle(delta.Angle3);
  return valid ? N_OK : nbase::Fail(N_E_ARGUMENT);
}

NResult ValidateItem(const NFRecord& record, const NFDoubleCore& doubleCore) {
  // Only the position is checked; no angle limit applies to a double core.
  return ValidatePoint(record, doubleCore.X, doubleCore.Y);
}

}  // namespace nrec
