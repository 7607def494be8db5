#include "formats/tiff/TiffDecodeTile.h"

#include <algorithm>

#include "NBinaryReaderWriter.h"
#include "nbase/NCheck.h"
#include "formats/tiff/TiffDecoders.h"
#include "formats/tiff/TiffRows.h"
#include "image/SizeArithmetic.h"

namespace nraster::tiff {
namespace {

// The tile's bytes, each with its bits reversed for fill order 2.
NResult TileData(const TiffReaderState& state, NULong offset, NULong size,
                 const TiffCoding& coding, std::vector<NByte>& storage,
                 std::span<const NByte>& data) {
  N_CHECK(BytesAt(state, offset, size, storage, data));
  if (coding.fillOrder == 2) {
    if (data.data() != storage.data()) storage.assign(data.begin(), data.end());
    const NByte* reversed = NGetReverseBytes();
    for (NByte& byte : storage) byte = reversed[byte];
    data = storage;
  }
  return N_OK;
}

// Fills out from the decoder; what the data does not hold becomes 0.
template <typename Decoder>
void Fill(Decoder& decoder, std::span<NByte> out) {
  const std::size_t written = decoder.Decode(out);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(written), out.end(), NByte{0});
}

// Decodes and drops the stored bytes beyond the image's right edge.
template <typename Decoder>
void Skip(Decoder& decoder, NULong count) {
  NByte scratch[4096];
  while (count != 0) {
    const std::size_t piece = static_cast<std::size_t>(std::min<NULong>(count, sizeof scratch));
    if (decoder.Decode({scratch, piece}) < piece) return;
    count -= piece;
  }
}

template <typename Decoder>
void DecodeRows(Decoder& decoder, const TiffTile& tile, const TiffCoding& coding,
                const NImage& image, std::span<NByte> storedRow) {
  const NUInt sampleSize = coding.bitsPerSample / 8;
  const NUInt samplesPerPixel = coding.samplesPerPixel;
  const NULong storedRowSize = TiffRowSize(coding, tile.storedWidth);
  const NULong copiedRowSize = TiffRowSize(coding, tile.copyWidth);
  // Tiles start at multiples of 16 pixels, so on whole bytes.
  const NULong left = TiffRowSize(coding, tile.x);
  for (NUInt r = 0; r < tile.copyRows; ++r) {
    NByte* target = RowOf(image, tile.plane, tile.y + r) + left;
    if (coding.predictor == kTiffFloatingPointPredictor) {
      Fill(decoder, storedRow);
      UndoFloatingPointPrediction(storedRow, sampleSize, samplesPerPixel,
                                  std::size_t{tile.copyWidth} * samplesPerPixel, target);
      continue;
    }
    const std::span<NByte> row(target, static_cast<std::size_t>(copiedRowSize));
    Fill(decoder, row);
    Skip(decoder, storedRowSize - copiedRowSize);
    if (coding.bigEndian && sampleSize > 1) SwapSampleBytes(row, sampleSize);
    if (coding.predictor == kTiffHorizontal) AddLeftSamples(row, sampleSize, samplesPerPixel);
  }
}

// The most coded bytes the tile's decoded rows can need. No encoder spends
// more than one and a half bytes of LZW codes, or 1 + 1/128 bytes of
// PackBits, on a decoded byte, besides a few Clear and End codes; twice the
// rows and 64 bytes leave room for any of them. Reading no further keeps
// the work of strips that all name the same bytes, or far more bytes than
// their rows need, in proportion to the image rather than to their counts.
NULong UsableDataSize(const TiffTile& tile, const TiffCoding& coding, NULong size) {
  if (coding.compression == kTiffNoCompression) return size;
  const NULong rows = CheckedProduct(tile.copyRows, TiffRowSize(coding, tile.storedWidth));
  // rows below half the size cannot wrap in the sum.
  return rows < size / 2 ? std::min(size, 2 * rows + 64) : size;
}

}  // namespace

NULong TiffRowSize(const TiffCoding& coding, NUInt width) {
  return (NULong{coding.bitsPerSample} * coding.samplesPerPixel * width + 7) / 8;
}

NResult TiffTileDataSize(const TiffTile& tile, const TiffCoding& coding, NULong& size) {
  if (coding.compression != kTiffNoCompression) {
    size = tile.byteCount;
    return N_OK;
  }
  const NULong decoded = CheckedProduct(tile.storedRows, TiffRowSize(coding, tile.storedWidth));
  if (tile.byteCount != 0 && tile.byteCount != decoded) return nbase::Fail(N_E_FORMAT);
  size = decoded;
  return N_OK;
}

NResult TiffDecodeTile(const TiffReaderState& state, const TiffTile& tile,
                       const TiffCoding& coding, const NImage& image, TiffTileBuffers& buffers) {
  NULong size = 0;
  N_CHECK(TiffTileDataSize(tile, coding, size));
  std::span<const NByte> data;
  N_CHECK(TileData(state, tile.offset, UsableDataSize(tile, coding, size), coding, buffers.data,
                   data));
  if (coding.predictor == kTiffFloatingPointPredictor) {
    buffers.row.resize(static_cast<std::size_t>(TiffRowSize(coding, tile.storedWidth)));
  }
  switch (coding.compression) {
    case kTiffNoCompression: {
      TiffRawDecoder decoder(data);
      DecodeRows(decoder, tile, coding, image, buffers.row);
      return N_OK;
    }
    case kTiffLzw: {
      TiffLzwDecoder decoder(data, buffers.lzwHistory);
      DecodeRows(decoder, tile, coding, image, buffers.row);
      return N_OK;
    }
    case kTiffPackBits: {
      TiffPackBitsDecoder decoder(data);
      DecodeRows(decoder, tile, coding, image, buffers.row);
      return N_OK;
    }
    default: return nbase::Fail(N_E_NOT_IMPLEMENTED);
  }
}

}  // namespace nraster::tiff
