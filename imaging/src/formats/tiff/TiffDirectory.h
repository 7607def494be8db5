// One image file directory: the tags the reader uses, checked one by one as
// they are read.
#pragma once

#include <optional>
#include <vector>

#include "formats/tiff/TiffFields.h"

namespace nraster::tiff {

enum TiffSampleFormat : NUInt { kTiffUnsigned = 1, kTiffSigned = 2, kTiffFloatingPoint = 3 };

struct TiffSample {
  NUInt bits = 0;
  NUInt format = kTiffUnsigned;
  // From ExtraSamples: 1 associated alpha, 2 unassociated alpha; -1 for a
  // colour sample.
  NInt extraType = -1;
};

enum class TiffOffsetsTag { kNone, kStrips, kTiles };

struct TiffDirectory {
  std::optional<NUInt> width;
  std::optional<NUInt> height;
  std::optional<NUInt> photometric;
  NUInt compression = 1;
  NUInt fillOrder = 1;
  NUInt orientation = 1;
  NUInt planarConfiguration = 1;
  NUInt resolutionUnit = 2;
  NUInt predictor = 1;
  // None: all rows in one strip.
  std::optional<NUInt> rowsPerStrip;
  // Without BitsPerSample one sample of size 0, which the checks refuse.
  std::vector<TiffSample> samples = {TiffSample{}};
  bool hasExtraSamples = false;
  // Which tag gave the offsets: StripOffsets or TileOffsets.
  TiffOffsetsTag offsetsTag = TiffOffsetsTag::kNone;
  std::vector<NUInt> offsets;
  // Empty when the file gives none.
  std::vector<NUInt> byteCounts;
  std::optional<NUInt> tileWidth;
  std::optional<NUInt> tileLength;
  std::optional<TiffRational> xResolution;
  std::optional<TiffRational> yResolution;
  std::optional<TiffValues> colorMap;
  std::optional<TiffValues> minSampleValue;
  std::optional<TiffValues> maxSampleValue;
};

// Reads the directory at offset and moves the state's next directory to the
// one it links to (none for a link of 0). A directory whose entries fail
// ends the chain; one whose image fails later still leads on. -13 for tags
// out of ascending order and for values the tags do not allow.
NResult TiffReadDirectory(TiffReaderState& state, NULong offset, TiffDirectory& directory);

}  // namespace nraster::tiff
