/*
 * Turns the bytes of one directory into a TiffDirectory in a single pass. The entry count gives
 * the size of a block of 12-byte entries, each entry goes by its tag to a helper that checks it
 * and stores the result, and the link to the next directory is read last. The helpers share the
 * directory being filled, and several build on what a lower tag left there, such as the list of
 * samples or the offsets. The first entry that fails stops the pass and leaves the directory
 * partly filled.
 */
#include "formats/tiff/TiffDirectory.h"

#include <algorithm>

#include "nbase/NCheck.h"
#include "formats/tiff/TiffRefusal.h"

namespace nraster::tiff {
namespace {

// The numbers decide the order of reading: BitsPerSample (258) is handled before SamplesPerPixel
// (277), ExtraSamples (338) and SampleFormat (339), which depend on its list of samples, and both
// offsets tags come before their byte counts.
enum TiffTag : NUShort {
  kNewSubfileType = 254,
  kSubfileType = 255,
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometricInterpretation = 262,
  kFillOrder = 266,
  kStripOffsets = 273,
  kOrientation = 274,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kXResolution = 282,
  kYResolution = 283,
  kPlanarConfiguration = 284,
  kXPosition = 286,
  kYPosition = 287,
  kResolutionUnit = 296,
  kPredictor = 317,
  kColorMap = 320,
  kTileWidth = 322,
  kTileLength = 323,
  kTileOffsets = 324,
  kTileByteCounts = 325,
  kExtraSamples = 338,
  kSampleFormat = 339,
  kSMinSampleValue = 340,
  kSMaxSampleValue = 341,
};

constexpr NULong kEntryCountSize = 2;
constexpr NULong kNextOffsetSize = 4;
constexpr NUInt kTileSizeUnit = 16;

// True for an empty list too, so callers that need at least one value test for that separately.
bool AllNonZero(const std::vector<NUInt>& values) {
  return std::none_of(values.begin(), values.end(), [](NUInt value) { return value == 0; });
}

// A zero never reaches value, so a width, height or strip height that is present is at least 1.
NResult ReadNonZero(TiffFieldReader& fields, const TiffEntry& entry, std::optional<NUInt>& value) {
  NUInt read = 0;
  N_CHECK(fields.ReadSingle(entry, read));
  if (read == 0) return RefuseMalformed();
  value = read;
  return N_OK;
}

// Tile sides must be multiples of 16: 48 passes, while 40 leaves a remainder of 8 and is refused.
// The tile decoder counts on this when it turns a tile's left edge into whole bytes, even at 1 bit
// per sample.
NResult ReadTileSize(TiffFieldReader& fields, const TiffEntry& entry, std::optional<NUInt>& value) {
  N_CHECK(ReadNonZero(fields, entry, value));
  if (*value % kTileSizeUnit != 0) return RefuseMalformed();
  return N_OK;
}

// Creates the list of samples, one for each value: 8, 8, 8 makes three samples of 8 bits. It
// replaces the whole list, so it must run before the tags that fill in extra types and formats.
NResult ReadBitsPerSample(TiffFieldReader& fields, const TiffEntry& entry,
                          TiffDirectory& directory) {
  std::vector<NUInt> bits;
  N_CHECK(fields.ReadArray(entry, std::nullopt, bits));
  if (bits.empty() || !AllNonZero(bits)) return RefuseMalformed();
  directory.samples.assign(bits.size(), TiffSample{});
  for (std::size_t i = 0; i < bits.size(); ++i) directory.samples[i].bits = bits[i];
  return N_OK;
}

// A directory has strips or tiles, not both. Only tiles after strips need a test, because
// StripOffsets (273) cannot follow TileOffsets (324) in ascending order. The kind is recorded only
// once the offsets have passed, since ReadByteCounts relies on it.
NResult ReadOffsets(TiffFieldReader& fields, const TiffEntry& entry, TiffOffsetsTag tag,
                    TiffDirectory& directory) {
  if (tag == TiffOffsetsTag::kTiles && directory.offsetsTag == TiffOffsetsTag::kStrips) {
    return RefuseMalformed();
  }
  N_CHECK(fields.ReadArray(entry, std::nullopt, directory.offsets));
  if (directory.offsets.empty() || !AllNonZero(directory.offsets)) return RefuseMalformed();
  directory.offsetsTag = tag;
  return N_OK;
}

// Byte counts follow the offsets of their own kind, one for each.
NResult ReadByteCounts(TiffFieldReader& fields, const TiffEntry& entry, TiffOffsetsTag tag,
                       TiffDirectory& directory) {
  // Byte counts without any offsets fail here as well, because the tag is then still kNone.
  if (directory.offsetsTag != tag) return RefuseMalformed();
  N_CHECK(fields.ReadArray(entry, static_cast<NUInt>(directory.offsets.size()),
                           directory.byteCounts));
  if (!AllNonZero(directory.byteCounts)) return RefuseMalformed();
  return N_OK;
}

// The types go to the last samples, in order.
NResult ReadExtraSamples(TiffFieldReader& fields, const TiffEntry& entry,
                         TiffDirectory& directory) {
  std::vector<NUInt> types;
  N_CHECK(fields.ReadArray(entry, std::nullopt, types));
  std::vector<TiffSample>& samples = directory.samples;
  if (types.size() > samples.size()) return RefuseMalformed();
  // With four samples and one type, first is 3, so the three samples before it keep the -1 of a
  // colour sample.
  const std::size_t first = samples.size() - types.size();
  for (std::size_t i = 0; i < types.size(); ++i) {
    // Without the limit a LONG of 4294967295 would turn into -1 and pass for a colour sample.
    samples[first + i].extraType = static_cast<NInt>(std::min<NUInt>(types[i], INT32_MAX));
  }
  directory.hasExtraSamples = !types.empty();
  return N_OK;
}

// Needs exactly one format for each sample. Without BitsPerSample the list still holds its one
// default sample, so only a single format is accepted.
NResult ReadSampleFormats(TiffFieldReader& fields, const TiffEntry& entry,
                          TiffDirectory& directory) {
  std::vector<NUInt> formats;
  N_CHECK(fields.ReadArray(entry, static_cast<NUInt>(directory.samples.size()), formats));
  for (std::size_t i = 0; i < formats.size(); ++i) directory.samples[i].format = formats[i];
  return N_OK;
}

// Stores nothing: the number of samples comes from BitsPerSample, and this tag only has to agree
// with it.
NResult ReadSamplesPerPixel(TiffFieldReader& fields, const TiffEntry& entry,
                            const TiffDirectory& directory) {
  NUInt count = 0;
  N_CHECK(fields.ReadSingle(entry, count));
  if (count != directory.samples.size()) return RefuseMalformed();
  return N_OK;
}

// The value is dropped, but a wrong type or count still fails the directory.
NResult ReadUnused(TiffFieldReader& fields, const TiffEntry& entry) {
  NUInt value = 0;
  N_CHECK(fields.ReadSingle(entry, value));
  return N_OK;
}

// Unlike ReadUnused this follows the entry's offset, so a position stored past the end of the file
// also fails the directory.
NResult ReadUnusedRational(TiffFieldReader& fields, const TiffEntry& entry) {
  TiffRational value;
  N_CHECK(fields.ReadRational(entry, value));
  return N_OK;
}

// Runs one of the field reader's methods on a temporary and sets value only after it succeeds, so
// a present value was read completely.
template <typename T>
NResult ReadOptional(NResult (TiffFieldReader::*read)(const TiffEntry&, T&),
                     TiffFieldReader& fields, const TiffEntry& entry, std::optional<T>& value) {
  T readValue{};
  N_CHECK((fields.*read)(entry, readValue));
  value = std::move(readValue);
  return N_OK;
}

// Fields without an entry keep the defaults of TiffDirectory. Tags not listed are skipped without
// a look at their type, count or offset.
NResult ReadTag(TiffFieldReader& fields, const TiffEntry& entry, TiffDirectory& d) {
  switch (entry.tag) {
    case kNewSubfileType:
    case kSubfileType: return ReadUnused(fields, entry);
    case kImageWidth: return ReadNonZero(fields, entry, d.width);
    case kImageLength: return ReadNonZero(fields, entry, d.height);
    case kBitsPerSample: return ReadBitsPerSample(fields, entry, d);
    case kCompression: return fields.ReadSingle(entry, d.compression);
    case kPhotometricInterpretation:
      return ReadOptional(&TiffFieldReader::ReadSingle, fields, entry, d.photometric);
    case kFillOrder: return fields.ReadSingle(entry, d.fillOrder);
    case kStripOffsets: return ReadOffsets(fields, entry, TiffOffsetsTag::kStrips, d);
    case kOrientation: return fields.ReadSingle(entry, d.orientation);
    case kSamplesPerPixel: return ReadSamplesPerPixel(fields, entry, d);
    case kRowsPerStrip: return ReadNonZero(fields, entry, d.rowsPerStrip);
    case kStripByteCounts: return ReadByteCounts(fields, entry, TiffOffsetsTag::kStrips, d);
    case kXResolution:
      return ReadOptional(&TiffFieldReader::ReadRational, fields, entry, d.xResolution);
    case kYResolution:
      return ReadOptional(&TiffFieldReader::ReadRational, fields, entry, d.yResolution);
    case kPlanarConfiguration: return fields.ReadSingle(entry, d.planarConfiguration);
    case kXPosition:
    case kYPosition: return ReadUnusedRational(fields, entry);
    case kResolutionUnit: return fields.ReadSingle(entry, d.resolutionUnit);
    case kPredictor: return fields.ReadSingle(entry, d.predictor);
    case kColorMap: return ReadOptional(&TiffFieldReader::ReadAny, fields, entry, d.colorMap);
    case kTileWidth: return ReadTileSize(fields, entry, d.tileWidth);
    case kTileLength: return ReadTileSize(fields, entry, d.tileLength);
    case kTileOffsets: return ReadOffsets(fields, entry, TiffOffsetsTag::kTiles, d);
    case kTileByteCounts: return ReadByteCounts(fields, entry, TiffOffsetsTag::kTiles, d);
    case kExtraSamples: return ReadExtraSamples(fields, entry, d);
    case kSampleFormat: return ReadSampleFormats(fields, entry, d);
    case kSMinSampleValue:
      return ReadOptional(&TiffFieldReader::ReadAny, fields, entry, d.minSampleValue);
    case kSMaxSampleValue:
      return ReadOptional(&TiffFieldReader::ReadAny, fields, entry, d.maxSampleValue);
    default: return N_OK;
  }
}

NResult ReadEntries(const TiffReaderState& state, NULong offset, NUShort count,
                    TiffDirectory& directory) {
  const NULong size = count * kTiffEntrySize;
  // The range is checked before the block is allocated. A 16-bit count limits the block to 65535 *
  // 12 = 786420 bytes.
  N_CHECK(CheckWithinFile(state, offset, size));
  std::vector<NByte> entries(static_cast<std::size_t>(size));
  N_CHECK(ReadBytesAt(state, offset, entries));
  nbase::ByteReader reader(entries.data(), entries.size(), state.byteOrder);
  TiffFieldReader fields(state);
  std::optional<NUShort> previousTag;
  TiffEntry entry;
  while (ReadTiffEntry(reader, entry)) {
    // The order is checked before the tag is looked up, so unknown tags must be in order too. The
    // helpers depend on this test to find the samples and offsets already in place.
    if (previousTag && entry.tag < *previousTag) return RefuseMalformed();
    // A repeated tag keeps the first value.
    if (previousTag && entry.tag == *previousTag) continue;
    previousTag = entry.tag;
    N_CHECK(ReadTag(fields, entry, directory));
  }
  return N_OK;
}

}  // namespace

NResult TiffReadDirectory(TiffReaderState& state, NULong offset, TiffDirectory& directory) {
  NByte countBytes[kEntryCountSize];
  N_CHECK(ReadBytesAt(state, offset, countBytes));
  nbase::ByteReader countReader(countBytes, sizeof countBytes, state.byteOrder);
  NUShort count = 0;
  countReader.ReadU16(count);
  // A failure returns before the link is read, so nextDirectory stays as the caller left it.
  N_CHECK(ReadEntries(state, offset + kEntryCountSize, count, directory));

  NByte nextBytes[kNextOffsetSize];
  // With 3 entries the link lies at offset + 2 + 36, right behind the last entry.
  N_CHECK(ReadBytesAt(state, offset + kEntryCountSize + count * kTiffEntrySize, nextBytes));
  nbase::ByteReader nextReader(nextBytes, sizeof nextBytes, state.byteOrder);
  NUInt next = 0;
  nextReader.ReadU32(next);
  // A link of 0 does not clear nextDirectory; it keeps the value it had before the call.
  if (next != 0) state.nextDirectory = next;
  return N_OK;
}

}  // namespace nraster::tiff
