/*
 * Carries what version 2 and 3 finger records have in common between the stored bytes and the
 * record. On a load the header fields are checked and taken first, then the parsing state is
 * derived from them, and then each set's byte pointers and lengths are left pending in its
 * sub-record. Parsing a set, at once or later, works from those pending fields and
 * StoredFormState, so both must be in place before it runs. The save side keeps no state: its
 * functions check what would be written and give the ridge-counts type or size to plan with.
 */
#include "finger/storedforms/FingerStoredFormParts.h"

#include <algorithm>
#include <span>

#include "finger/FingerRecord.h"
#include "finger/FingerRecordRules.h"
#include "finger/neighbors/Neighbors.h"
#include "finger/storedforms/BlockOrientationCode.h"
#include "finger/storedforms/FingerStoredForms.h"
#include "finger/storedforms/FingerStoredSizes.h"

namespace nrec {

namespace {

// Pairs the format bit of each optional minutia field with the flag that drops it.
// KeepStoredFormState tests the same three flags one by one, so the two must change together.
constexpr NUInt kSkippedFieldFlags[][2] = {
    {NFMF_HAS_QUALITY, NFR_SKIP_QUALITIES},
    {NFMF_HAS_CURVATURE, NFR_SKIP_CURVATURES},
    {NFMF_HAS_G, NFR_SKIP_GS},
};

// The ridge counts of a parsed set, unless skipped; returns the type the
// lists were read for through decodedType.
NResult ParseRidgeCounts(const NFRecord& record, NFSubRecord& subRecord,
                         RidgeCountEncoding encoding, RidgeCountsPadding padding,
                         NInt& decodedType) {
  const NFStoredFormState& state = record.StoredFormState;
  // Set before any return, so that skipped or unknown counts report type 0 while the lists stay
  // empty.
  decodedType = TypeOf(NFRidgeCountsType::None);
  const NInt type = state.StoredRidgeCountsType;
  const std::uint32_t length = subRecord.PendingRidgeCountsSize;
  // Skipped or unknown counts are neither decoded nor measured. None is named apart from the
  // unknown types so that it goes on to the length check below.
  if (state.SkipRidgeCounts ||
      (type != TypeOf(NFRidgeCountsType::None) && !IsValidRidgeCountsType(type))) {
    return N_OK;
  }
  if (type == TypeOf(NFRidgeCountsType::None)) {
    // A form that declares no ridge counts must not carry bytes for them.
    return length == 0 ? N_OK : nbase::Fail(N_E_FORMAT);
  }
  nbase::ByteReader reader(subRecord.PendingRidgeCounts, length);
  N_CHECK(ReadRidgeCounts(reader, subRecord, type, encoding));
  // The position counts from the start of this set's counts. The match must be exact, so bytes
  // left over after the last group refuse the set just as missing ones do.
  const std::uint64_t used =
      padding == RidgeCountsPadding::ToWord ? PaddedToWord(reader.Position()) : reader.Position();
  if (used != length) return nbase::Fail(N_E_FORMAT);
  decodedType = type;
  return N_OK;
}

// Works directly in the sub-record and may stop half way; ParsePendingSet then empties the lists.
// Room, counts and empty neighbour lists come first, because both decoders fill items that must
// already be there.
NResult ParseMinutiaeAndRidgeCounts(NFRecord& record, NFSubRecord& subRecord,
                                    MinutiaDecoder decodeMinutiae, RidgeCountEncoding encoding,
                                    RidgeCountsPadding padding) {
  const NInt count = subRecord.PendingMinutiaCount;
  N_CHECK(nbase::ListEnsureCapacity(subRecord.Minutiae, count));
  N_CHECK(nbase::ListEnsureCapacity(subRecord.MinutiaeNeighbors, count));
  subRecord.G = subRecord.PendingG;
  subRecord.Minutiae.Count = count;
  subRecord.MinutiaeNeighbors.Count = count;
  // These empty lists are also the final result when the ridge counts are skipped or of an unknown
  // type.
  std::fill_n(subRecord.MinutiaeNeighbors.Items, count, kEmptyNeighborList);
  N_CHECK(decodeMinutiae(record, subRecord));
  NInt decodedType = 0;
  N_CHECK(ParseRidgeCounts(record, subRecord, encoding, padding, decodedType));
  // Lists of types 1 and 2 still need their neighbours; with geometry every
  // list needs its reference words.
  subRecord.IsParsed = NTrue;
  // The type that was really decoded, which is 0 for skipped counts even when the form stores
  // another type.
  subRecord.NeighborsRidgeCountsType = decodedType;
  // Without geometry, type 5 is valid at once because its indexes were stored, while type 1 has
  // counts only and is not. With geometry no type is valid yet.
  subRecord.NeighborsValid =
      !record.HasNeighborGeometry && !(IsSelectedType(decodedType) && !StoresIndexes(decodedType));
  if (!record.HasNeighborGeometry && !subRecord.NeighborsValid) {
    ValidateNeighbors(record, subRecord);
  }
  return N_OK;
}

// Serves minutiae and all three kinds of singular points, and stops at the first bad item. An
// empty list passes.
template <typename Item>
NResult CheckSavedItemList(const NFRecord& record, const NList<Item>& items) {
  for (const Item& item : std::span(items.Items, static_cast<std::size_t>(items.Count))) {
    N_CHECK(ValidateItem(record, item));
    if (!IsInsideImage(record, item.X, item.Y)) return nbase::Fail(N_E_ARGUMENT);
  }
  return N_OK;
}

}  // namespace

// The stored impression type, not the record's present one, decides whether the position and
// pattern class are checked as palm or finger values. Nothing is assigned until every test has
// passed, so a refused header leaves the record unchanged.
NResult TakeStoredFields(NFRecord& record, const StoredRecordFields& fields, NUInt flags) {
  const bool isPalm = fields.impressionType >= kFirstPalmImpressionType;
  if (fields.width == 0 || fields.height == 0 || fields.horzResolution == 0 ||
      fields.vertResolution == 0 || fields.impressionType > kLastImpressionType ||
      !IsValidPosition(isPalm, fields.position) ||
      !IsValidPatternClass(isPalm, fields.patternClass) ||
      !IsAllowedSubRecordMask(fields.cbeffProductType, fields.subRecordMask)) {
    return nbase::Fail(N_E_FORMAT);
  }
  record.Width = fields.width;
  record.Height = fields.height;
  record.HorzResolution = fields.horzResolution;
  record.VertResolution = fields.vertResolution;
  record.Position = fields.position;
  record.ImpressionType = fields.impressionType;
  record.PatternClass = fields.patternClass;
  record.Quality = fields.quality;
  record.G = fields.g;
  record.CbeffProductType = fields.cbeffProductType;
  // The stored mask was already checked above, so a bad one refuses the record even when the flag
  // would discard it.
  record.SubRecordMask = (flags & NFR_MAIN_SUBRECORD_ONLY) != 0 ? 0 : fields.subRecordMask;
  return N_OK;
}

// Bits without a skip flag pass through: a format with quality and G, loaded with NFR_SKIP_GS,
// keeps quality alone.
NInt WithoutSkippedFields(NInt minutiaFormat, NUInt flags) {
  for (const auto& [formatBit, skipFlag] : kSkippedFieldFlags) {
    if ((flags & skipFlag) != 0) minutiaFormat &= ~static_cast<NInt>(formatBit);
  }
  return minutiaFormat;
}

NInt SavedRidgeCountsType(const NFRecord& record, NUInt flags) {
  return (flags & NFR_SKIP_RIDGE_COUNTS) != 0 ? TypeOf(NFRidgeCountsType::None)
                                              : record.RidgeCountsType;
}

NResult SavedBlockGridSize(const NFRecord& record, NUInt flags, std::uint64_t& size) {
  size = 0;
  // Returns before the grid is checked, so a bad grid fails only a save that asks for it.
  if ((flags & NFR_SAVE_BLOCKED_ORIENTS) == 0 || record.BoWidth == 0 || record.BoHeight == 0) {
    return N_OK;
  }
  N_CHECK(CheckBlockOrientations(record));
  // Without a target the packer only measures. The version 1 writer packs with the same function,
  // which keeps the planned size and the written bytes in step.
  size = PackStoredBlockGrid(record.BlockOrientations, record.BoWidth, record.BoHeight, nullptr);
  return N_OK;
}

NInt KeepStoredFormState(NFRecord& record, NByte major, NByte minor, NInt storedFormat,
                         NUInt flags) {
  NFStoredFormState& state = record.StoredFormState;
  // Clears what an earlier load left, including StoredRidgeCountsType, which is not set here; a
  // caller must set that after this call or it is lost.
  state = NFStoredFormState{};
  state.StoredMajor = major;
  state.StoredMinor = minor;
  state.MaxX = LargestCoordinateInside(record.Width, record.HorzResolution);
  state.MaxY = LargestCoordinateInside(record.Height, record.VertResolution);
  // Taken from the format before any skipping: a field that is stored but unwanted is marked both
  // stored and skipped, and only MinutiaFormat loses its bit.
  state.StoredHasQuality = (storedFormat & NFMF_HAS_QUALITY) != 0;
  state.StoredHasCurvature = (storedFormat & NFMF_HAS_CURVATURE) != 0;
  state.StoredHasG = (storedFormat & NFMF_HAS_G) != 0;
  state.SkipQuality = (flags & NFR_SKIP_QUALITIES) != 0;
  state.SkipCurvature = (flags & NFR_SKIP_CURVATURES) != 0;
  state.SkipG = (flags & NFR_SKIP_GS) != 0;
  state.SkipRidgeCounts = (flags & NFR_SKIP_RIDGE_COUNTS) != 0;
  record.MinutiaFormat = WithoutSkippedFields(storedFormat, flags);
  return record.MinutiaFormat;
}

NResult TakeStoredMinutiaSet(NFRecord& record, NFSubRecord& subRecord,
                             const StoredMinutiaSet& stored, NUInt flags) {
  // Cleared before anything can fail, so that the result of an earlier parse is not taken for this
  // set.
  subRecord.IsParsed = NFalse;
  subRecord.PendingG = stored.g;
  subRecord.PendingMinutiaCount = stored.minutiaCount;
  subRecord.PendingRidgeCountsSize = stored.ridgeCountsLength;
  // Only pointers are kept, so a deferred parse needs the stored bytes to stay in place until it
  // has run.
  subRecord.PendingMinutiae = stored.minutiae;
  subRecord.PendingRidgeCounts = stored.ridgeCounts;
  if ((flags & N_FLAG_REFERENCE_BUFFER) != 0) return N_OK;
  // The version comes from StoredFormState, so KeepStoredFormState must have run. Any major other
  // than 2 goes to the version 3 parser.
  return record.StoredFormState.StoredMajor == 2 ? ParseStoredSubRecordV2(record, subRecord)
                                                 : ParseStoredSubRecordV3(record, subRecord);
}

NResult ParsePendingSet(NFRecord& record, NFSubRecord& subRecord, MinutiaDecoder decodeMinutiae,
                        RidgeCountEncoding encoding, RidgeCountsPadding padding) {
  const NResult result =
      ParseMinutiaeAndRidgeCounts(record, subRecord, decodeMinutiae, encoding, padding);
  // Resetting the counts hides half-decoded items but keeps the lists' storage. IsParsed is set
  // only after the last step that can fail, so it is still false here.
  if (NFailed(result)) {
    subRecord.Minutiae.Count = 0;
    subRecord.MinutiaeNeighbors.Count = 0;
    return nbase::PassUp(result);
  }
  return N_OK;
}

NResult CheckSavedItems(const NFRecord& record, NUInt flags) {
  N_CHECK(ForEachPresentSubRecord(record, [&record](const NFSubRecord& subRecord) {
    return CheckSavedItemList(record, subRecord.Minutiae);
  }));
  if ((flags & NFR_SKIP_SINGULAR_POINTS) == 0) {
    N_CHECK(CheckSavedItemList(record, record.Cores));
    N_CHECK(CheckSavedItemList(record, record.Deltas));
    N_CHECK(CheckSavedItemList(record, record.DoubleCores));
  }
  return N_OK;
}

NResult CheckSavedSet(const NFRecord& record, const NFSubRecord& subRecord, NInt ridgeCountsType) {
  const NInt count = subRecord.Minutiae.Count;
  if (count > MaxMinutiaCount(IsPalmRecord(record)) || count != subRecord.MinutiaeNeighbors.Count) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  // Without ridge counts the lists are not written, so their contents do not matter, only their
  // number.
  if (ridgeCountsType == TypeOf(NFRidgeCountsType::None)) return N_OK;
  for (NInt i = 0; i < count; ++i) {
    const NFMinutiaNeighborList& list = subRecord.MinutiaeNeighbors.Items[i];
    // Must come before the index loop, which trusts this count.
    if (list.Count < 0 || list.Count > NFR_MAX_MINUTIA_NEIGHBOR_COUNT) {
      return nbase::Fail(N_E_ARGUMENT);
    }
    if (!StoresIndexes(ridgeCountsType)) continue;
    for (NInt k = 0; k < list.Count; ++k) {
      // In a set of 3 minutiae, positions 0 to 2 pass and 3 is refused.
      if (PositionOf(list.Neighbors[k].Index) >= count) return nbase::Fail(N_E_ARGUMENT);
    }
  }
  return N_OK;
}

}  // namespace nrec
