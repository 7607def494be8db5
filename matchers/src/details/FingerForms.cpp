// NfmMatchDetails, version 3: version, byte IsPalm, int32 Score, then six
// subrecord blocks: uint16 CenterX, uint16 CenterY, byte Rotation, int16
// TranslationX, int16 TranslationY (the five from version 2 on), PairCount
// (int16 for fingers, int32 for palms), the pairs (two bytes each for
// fingers, two uint16 for palms), int32 Score, int32 ConsistentPairs.
// NfsmMatchDetails, version 2: version, byte IsPalm, int32 Score, byte
// Count, items whose nested forms have the container's IsPalm.
#include <algorithm>
#include <cstdint>
#include <span>

#include "details/DetailsRecords.h"
#include "details/RecordMatchItems.h"

namespace nmatch {

namespace {

// The writer emits only these current versions; the readers compare against the constants below to
// skip fields that an earlier form lacks.
constexpr std::uint8_t kFingerVersion = 3;
constexpr std::uint8_t kFingerTemplateVersion = 2;
// The first versions that store the block geometry and IsPalm.
constexpr std::uint8_t kFirstVersionWithGeometry = 2;
constexpr std::uint8_t kFirstVersionWithIsPalm = 3;
constexpr std::uint8_t kFirstTemplateVersionWithIsPalm = 2;

// What the fields of a subrecord block can hold.
struct BlockLimits {
  // The largest centre coordinate; translations lie within twice it.
  NInt coordinate;
  // The most pairs; pair indexes lie below it.
  NInt pairs;
};

// The limits match the stored widths. Finger pair indexes run from 0 to 254 and fit a byte; palm
// indexes run to 65534 and fit a uint16. Translations reach 2 * 2047 = 4094 for fingers and 2 *
// 16383 = 32766 for palms, just inside an int16. A larger palm coordinate would overflow the
// stored translation.
constexpr BlockLimits kFingerLimits = {2047, 255};
constexpr BlockLimits kPalmLimits = {16383, 65535};

constexpr const BlockLimits& LimitsOf(bool isPalm) { return isPalm ? kPalmLimits : kFingerLimits; }

constexpr bool InRange(NInt value, NInt low, NInt high) { return value >= low && value <= high; }

// The translation range is symmetric around zero, while centres cannot be negative.
bool HasStoredGeometry(NInt centerX, NInt centerY, NInt translationX, NInt translationY,
                       const BlockLimits& limits) {
  const NInt c = limits.coordinate;
  return InRange(centerX, 0, c) && InRange(centerY, 0, c) && InRange(translationX, -2 * c, 2 * c) &&
         InRange(translationY, -2 * c, 2 * c);
}

bool IsPairIndex(NInt index, const BlockLimits& limits) {
  return InRange(index, 0, limits.pairs - 1);
}

NResult WritePairs(FormSink& sink, const NfmSubRecordMatch& block, bool isPalm) {
  // A PairCount of -1 or 0 makes no pass, so Pairs is not touched and may be null.
  for (NInt i = 0; i < block.PairCount; ++i) {
    const NfmMinutiaPair& pair = block.Pairs[i];
    // Tested before the narrowing casts: a finger index of 256 would otherwise be stored as 0.
    if (!IsPairIndex(pair.ProbeIndex, LimitsOf(isPalm)) ||
        !IsPairIndex(pair.GalleryIndex, LimitsOf(isPalm))) {
      return RefuseToWrite();
    }
    N_CHECK(isPalm ? sink.Write(static_cast<std::uint16_t>(pair.ProbeIndex),
                                static_cast<std::uint16_t>(pair.GalleryIndex))
                   : sink.Write(static_cast<std::uint8_t>(pair.ProbeIndex),
                                static_cast<std::uint8_t>(pair.GalleryIndex)));
  }
  return N_OK;
}

NResult WriteBlock(FormSink& sink, const NfmSubRecordMatch& block, bool isPalm) {
  const BlockLimits& limits = LimitsOf(isPalm);
  // PairCount, Score and ConsistentPairs may be -1, the value ResetDetails leaves in them, so a
  // block that was never filled can still be stored.
  if (!HasStoredGeometry(block.CenterX, block.CenterY, block.TranslationX, block.TranslationY,
                         limits) ||
      !InRange(block.PairCount, -1, limits.pairs) ||
      (block.PairCount > 0 && block.Pairs == nullptr) || block.Score < -1 ||
      block.ConsistentPairs < -1) {
    return RefuseToWrite();
  }
  N_CHECK(sink.Write(static_cast<std::uint16_t>(block.CenterX),
                     static_cast<std::uint16_t>(block.CenterY), block.Rotation,
                     static_cast<std::int16_t>(block.TranslationX),
                     static_cast<std::int16_t>(block.TranslationY)));
  // Palms need the wider count because 65535 does not fit an int16. Both types are signed so that
  // -1 survives.
  N_CHECK(isPalm ? sink.Write(std::int32_t{block.PairCount})
                 : sink.Write(static_cast<std::int16_t>(block.PairCount)));
  N_CHECK(WritePairs(sink, block, isPalm));
  // A finger block takes 9 + 2 + 2 * n + 8 bytes for n pairs, a palm block 9 + 4 + 4 * n + 8. With
  // three pairs that is 25 and 33 bytes.
  return sink.Write(std::int32_t{block.Score}, std::int32_t{block.ConsistentPairs});
}

NResult ReadGeometry(FormSource& source, const BlockLimits& limits, NfmSubRecordMatch& block) {
  std::uint16_t centerX = 0;
  std::uint16_t centerY = 0;
  std::int16_t translationX = 0;
  std::int16_t translationY = 0;
  // The stored widths differ from the NInt fields, so coordinates go through locals and reach the
  // block only after the range test. Rotation is read directly into the block and has no range
  // test.
  N_CHECK(source.Read(centerX, centerY, block.Rotation, translationX, translationY));
  if (!HasStoredGeometry(centerX, centerY, translationX, translationY, limits)) {
    return RefuseStored();
  }
  block.CenterX = centerX;
  block.CenterY = centerY;
  block.TranslationX = translationX;
  block.TranslationY = translationY;
  return N_OK;
}

NResult ReadPairCount(FormSource& source, bool isPalm, NInt* pCount) {
  if (isPalm) {
    std::int32_t count = 0;
    N_CHECK(source.Read(count));
    *pCount = count;
  } else {
    std::int16_t count = 0;
    N_CHECK(source.Read(count));
    *pCount = count;
  }
  // Runs before any memory is reserved for the pairs, so a damaged count cannot ask for more than
  // the limit. A finger count of 300 is refused, for example; -1 is accepted.
  if (!InRange(*pCount, -1, LimitsOf(isPalm).pairs)) return RefuseStored();
  return N_OK;
}

// One stored pair index: a byte for fingers, a uint16 for palms.
bool DecodePairIndex(nbase::ByteReader& cursor, bool isPalm, NInt* pIndex) {
  if (isPalm) {
    // The local has the stored width, because that width decides how many bytes the cursor takes.
    std::uint16_t index = 0;
    if (!cursor.Read(index)) return false;
    *pIndex = index;
  } else {
    std::uint8_t index = 0;
    if (!cursor.Read(index)) return false;
    *pIndex = index;
  }
  return true;
}

// The pairs come from the stream in runs of a fixed number, so that a
// large stored count costs no buffer of its size.
NResult ReadPairs(FormSource& source, bool isPalm, NfmSubRecordMatch& block) {
  // The buffer is sized for palms: 256 pairs of 4 bytes make 1024 bytes. At most 255 finger pairs
  // are allowed, so fingers need a single run.
  constexpr NInt kPairsPerRun = 256;
  constexpr std::size_t kMostPairBytes = 4;
  const std::size_t pairBytes = isPalm ? 4 : 2;
  std::uint8_t bytes[kPairsPerRun * kMostPairBytes];
  // The last run may be short: 600 palm pairs are read as 256, 256 and 88. A count of -1 or 0
  // reads nothing.
  for (NInt first = 0; first < block.PairCount; first += kPairsPerRun) {
    const NInt count = std::min(kPairsPerRun, block.PairCount - first);
    const std::size_t size = static_cast<std::size_t>(count) * pairBytes;
    N_CHECK(source.ReadBytes(bytes, size));
    // Each run gets a new cursor over just the bytes read for it, two indexes for each pair.
    nbase::ByteReader cursor(bytes, size);
    for (NfmMinutiaPair& pair : std::span(block.Pairs + first, static_cast<std::size_t>(count))) {
      if (!DecodePairIndex(cursor, isPalm, &pair.ProbeIndex) ||
          !DecodePairIndex(cursor, isPalm, &pair.GalleryIndex)) {
        return nbase::Fail(N_E_END_OF_STREAM);
      }
      // The stored width admits one value too many: 255 for fingers and 65535 for palms are
      // refused here.
      if (!IsPairIndex(pair.ProbeIndex, LimitsOf(isPalm)) ||
          !IsPairIndex(pair.GalleryIndex, LimitsOf(isPalm))) {
        return RefuseStored();
      }
    }
  }
  return N_OK;
}

NResult ReadBlock(FormSource& source, std::uint8_t version, bool isPalm, NfmSubRecordMatch& block) {
  // A version 1 form has no geometry, so the block keeps the zeros from ResetDetails.
  if (version >= kFirstVersionWithGeometry) {
    N_CHECK(ReadGeometry(source, LimitsOf(isPalm), block));
  }
  NInt pairCount = 0;
  N_CHECK(ReadPairCount(source, isPalm, &pairCount));
  // The array must exist before ReadPairs fills it, and PairCount must be set first too, since
  // ReadPairs takes its loop bound from the block. If a later read fails, the array is already
  // attached and is freed with the record.
  N_CHECK(ReservePairs(block, pairCount));
  block.PairCount = pairCount;
  N_CHECK(ReadPairs(source, isPalm, block));
  std::int32_t score = 0;
  std::int32_t consistentPairs = 0;
  N_CHECK(source.Read(score, consistentPairs));
  // Values below -1 are refused on writing as well, so writer and reader agree on the range.
  if (score < -1 || consistentPairs < -1) return RefuseStored();
  block.Score = score;
  block.ConsistentPairs = consistentPairs;
  return N_OK;
}

// Only the two exact values pass, so the cast to a byte loses nothing and IsPalm values can be
// compared directly.
bool IsFlag(NBool value) { return value == NFalse || value == NTrue; }

}  // namespace

NResult WriteForm(FormSink& sink, const NfmMatchDetails& details) {
  if (!IsFlag(details.IsPalm) || details.Score < 0) return RefuseToWrite();
  N_CHECK(sink.Write(kFingerVersion, static_cast<std::uint8_t>(details.IsPalm),
                     std::int32_t{details.Score}));
  for (const NfmSubRecordMatch& block : details.SubRecords) {
    // IsPalm is handed down because the blocks do not hold it themselves, yet it decides their
    // limits and field widths.
    N_CHECK(WriteBlock(sink, block, details.IsPalm != 0));
  }
  return N_OK;
}

NResult WriteForm(FormSink& sink, const NfsmMatchDetails& details) {
  if (!IsFlag(details.IsPalm) || details.Score < 0) return RefuseToWrite();
  // Must precede the cast of Count to a byte in the next write.
  N_CHECK(CheckItemsToWrite(details));
  N_CHECK(sink.Write(kFingerTemplateVersion, static_cast<std::uint8_t>(details.IsPalm),
                     std::int32_t{details.Score}, static_cast<std::uint8_t>(details.Count)));
  // The callback ties each nested record to its container: a finger record inside a palm container
  // makes the write fail.
  return WriteItems(sink, details, [&details](const NfmMatchDetails& nested) {
    return nested.IsPalm == details.IsPalm ? N_OK : RefuseToWrite();
  });
}

NResult ReadForm(FormSource& source, NfmMatchDetails** ppDetails) {
  std::uint8_t version = 0;
  N_CHECK(ReadVersion(source, kFingerVersion, &version));
  bool isPalm = false;
  // Forms before version 3 carry no flag and are read as fingers, with the finger widths and
  // limits throughout.
  if (version >= kFirstVersionWithIsPalm) N_CHECK(ReadFlag(source, &isPalm));
  std::int32_t score = 0;
  N_CHECK(source.Read(score));
  if (score < 0) return RefuseStored();
  NfmMatchDetails* pDetails = nullptr;
  N_CHECK(NewNfmMatchDetails(isPalm ? NTrue : NFalse, &pDetails));
  // The owner also covers pair arrays reserved by blocks already read, so a failure in the fourth
  // block frees those of the first three.
  DetailsOwner<NfmMatchDetails> details(pDetails);
  details->Score = score;
  for (NfmSubRecordMatch& block : details->SubRecords) {
    N_CHECK(ReadBlock(source, version, isPalm, block));
  }
  *ppDetails = details.release();
  return N_OK;
}

NResult ReadForm(FormSource& source, NfsmMatchDetails** ppDetails) {
  std::uint8_t version = 0;
  N_CHECK(ReadVersion(source, kFingerTemplateVersion, &version));
  bool isPalm = false;
  // A version 1 container has no flag either and counts as fingers.
  if (version >= kFirstTemplateVersionWithIsPalm) N_CHECK(ReadFlag(source, &isPalm));
  std::int32_t score = 0;
  std::uint8_t count = 0;
  N_CHECK(source.Read(score, count));
  if (score < 0) return RefuseStored();
  NfsmMatchDetails* pDetails = nullptr;
  N_CHECK(NewNfsmMatchDetails(isPalm ? NTrue : NFalse, count, &pDetails));
  DetailsOwner<NfsmMatchDetails> details(pDetails);
  details->Score = score;
  // A nested form older than version 3 yields IsPalm NFalse, so it matches a finger container but
  // not a palm one.
  N_CHECK(ReadItems(source, *details, [&details](const NfmMatchDetails& nested) {
    return nested.IsPalm == details->IsPalm ? N_OK : RefuseStored(texts::kStoredIsPalmMismatch);
  }));
  *ppDetails = details.release();
  return N_OK;
}

}  // namespace nmatch
