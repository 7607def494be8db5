// Decoding one strip or tile into the rectangle of the image it covers.
#pragma once

#include <vector>

#include "rasterlib/ImageLayout.h"
#include "formats/tiff/TiffImagePlan.h"

namespace nraster::tiff {

struct TiffTile {
  // Where its bytes lie; a byte count of 0 (uncompressed only) stands for
  // the size of its decoded rows.
  NULong offset = 0;
  NUInt byteCount = 0;
  // The rectangle of the image it fills, clamped to the image's edges.
  NUInt x = 0;
  NUInt y = 0;
  NUInt copyWidth = 0;
  NUInt copyRows = 0;
  // Its own size as stored.
  NUInt storedWidth = 0;
  NUInt storedRows = 0;
  NUInt plane = 0;
};

// Bytes of one stored row of the given width.
NULong TiffRowSize(const TiffCoding& coding, NUInt width);

// The bytes the tile takes in the file: its byte count, or for an
// uncompressed tile without one the size of its rows. -13 when an
// uncompressed tile's count differs from that size.
NResult TiffTileDataSize(const TiffTile& tile, const TiffCoding& coding, NULong& size);

// What the tiles of one image share, so that decoding allocates only while
// the buffers grow.
struct TiffTileBuffers {
  // The tile's bytes when they cannot be read in place.
  std::vector<NByte> data;
  // One stored row, for the floating-point predictor.
  std::vector<NByte> row;
  // What the LZW decoder keeps of the strings it decoded.
  std::vector<NByte> lzwHistory;
};

// Decodes the tile and stores its rows into the image. Rows beyond what the
// data holds are filled with zeros. -15 when the tile lies past the end of
// the file, -5 for a compression without a decoder.
NResult TiffDecodeTile(const TiffReaderState& state, const TiffTile& tile,
                       const TiffCoding& coding, const NImage& image, TiffTileBuffers& buffers);

}  // namespace nraster::tiff
