// The fields of an image file directory: entries as stored, and the four
// ways the reader takes their values.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "formats/tiff/TiffReaderState.h"

namespace nraster::tiff {

enum TiffFieldType : NUShort {
  kTiffByte = 1,
  kTiffAscii = 2,
  kTiffShort = 3,
  kTiffLong = 4,
  kTiffRational = 5,
  kTiffSByte = 6,
  kTiffUndefined = 7,
  kTiffSShort = 8,
  kTiffSLong = 9,
  kTiffSRational = 10,
  kTiffFloat = 11,
  kTiffDouble = 12,
};

// Bytes of one value of the type; 0 for a type outside 1 to 12.
NUInt TiffTypeSize(NUShort type);

inline constexpr NULong kTiffEntrySize = 12;

struct TiffEntry {
  NUShort tag = 0;
  NUShort type = 0;
  NUInt count = 0;
  // The value slot as stored: the values when they fit, else their offset.
  std::array<NByte, 4> slot{};
};

// Reads the entry at the reader's position; false when fewer than 12 bytes
// remain.
bool ReadTiffEntry(nbase::ByteReader& reader, TiffEntry& entry);

struct TiffRational {
  NUInt numerator = 0;
  NUInt denominator = 0;
};

// Values of any type, each in host byte order, one after the other.
struct TiffValues {
  NUShort type = 0;
  NUInt count = 0;
  std::vector<NByte> bytes;
};

class TiffFieldReader {
 public:
  explicit TiffFieldReader(const TiffReaderState& state) : state_(state) {}

  // One BYTE, SHORT or LONG; -13 for another type or count.
  NResult ReadSingle(const TiffEntry& entry, NUInt& value);
  // One RATIONAL; -13 for another type or count.
  NResult ReadRational(const TiffEntry& entry, TiffRational& value);
  // BYTE, SHORT or LONG values, exactly expectedCount of them when that is
  // given; -13 otherwise.
  NResult ReadArray(const TiffEntry& entry, std::optional<NUInt> expectedCount,
                    std::vector<NUInt>& values);
  // Values of any type; those of a type outside 1 to 12 take no bytes.
  NResult ReadAny(const TiffEntry& entry, TiffValues& values);

 private:
  // A reader over the stored values: the slot when they fit in its four
  // bytes (never for RATIONAL, SRATIONAL and DOUBLE), else the bytes at the
  // offset it holds. -15 when those lie past the end of the file.
  NResult StoredValues(const TiffEntry& entry, nbase::ByteReader& reader);

  const TiffReaderState& state_;
  std::vector<NByte> block_;
};

}  // namespace nraster::tiff
