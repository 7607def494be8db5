// What the image of a directory is and how its strips or tiles are coded,
// once the directory's tags have been checked against each other.
#pragma once

#include <vector>

#include "NPixelFormat.h"
#include "formats/tiff/TiffDirectory.h"

namespace nraster::tiff {

enum TiffCompression : NUInt { kTiffNoCompression = 1, kTiffLzw = 5, kTiffPackBits = 32773 };
enum TiffPredictor : NUInt { kTiffNoPredictor = 1, kTiffHorizontal = 2, kTiffFloatingPointPredictor = 3 };

// Strips are tiles as wide as the image that hold RowsPerStrip rows.
struct TiffTileGrid {
  bool strips = true;
  NUInt tileWidth = 0;
  NUInt tileLength = 0;
  NULong across = 0;
  NULong down = 0;
  // One per sample with planar configuration 2, else 1; the offsets hold
  // all tiles of one plane before those of the next.
  NUInt planes = 1;
};

struct TiffCoding {
  NUInt compression = kTiffNoCompression;
  NUInt fillOrder = 1;
  NUInt predictor = kTiffNoPredictor;
  NUInt bitsPerSample = 0;
  // Samples of one pixel in one plane: all of them, or one when planar.
  NUInt samplesPerPixel = 0;
  bool bigEndian = false;
};

struct TiffImagePlan {
  NUInt width = 0;
  NUInt height = 0;
  TiffTileGrid grid;
  TiffCoding coding;
  NPixelFormat pixelFormat = 0;
  // Photometric interpretation 0: the image's minimum and maximum are
  // exchanged, so that the samples read inverted.
  bool whiteIsZero = false;
  // Red, green and blue of each entry in the ColorMap's type; empty for an
  // image without a palette.
  std::vector<NByte> palette;
  NUInt paletteLength = 0;
  // SMinSampleValue and SMaxSampleValue as pixel values; empty when absent.
  std::vector<NByte> minValue;
  std::vector<NByte> maxValue;
  float horzResolution = 0;
  float vertResolution = 0;
};

// Checks the directory's tags against each other and plans its image: -13
// for missing or inconsistent tags, -6 for what the reader does not
// support.
NResult TiffPlanImage(const TiffDirectory& directory, nbase::ByteOrder byteOrder,
                      TiffImagePlan& plan);

// The colour part of the plan: pixel format, palette, minimum and maximum.
NResult TiffPlanPixels(const TiffDirectory& directory, TiffImagePlan& plan);

}  // namespace nraster::tiff
