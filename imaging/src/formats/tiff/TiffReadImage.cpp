// Reading the images of a TIFF file directory by directory.
#include <algorithm>
#include <new>

#include "nbase/NCheck.h"
#include "formats/DecodeLimit.h"
#include "formats/ReaderFailures.h"
#include "formats/ScopedObject.h"
#include "formats/tiff/TiffCodec.h"
#include "formats/tiff/TiffDecodeTile.h"
#include "image/ScopedBlock.h"
#include "pixels/PixelValues.h"

namespace nraster::tiff {
namespace {

constexpr NULong CheckedSum(NULong a, NULong b) {
  NULong sum = 0;
  return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// The most decoded bytes one byte of a tile's data can stand for: an LZW
// code of 12 bits for a string of up to 3839 bytes, two PackBits bytes for
// a run of 128; uncompressed rows land in image rows padded to 4 bytes.
NULong MaxDecodedPerDataByte(NUInt compression) {
  switch (compression) {
    case kTiffLzw: return 2560;
    case kTiffPackBits: return 64;
    default: return 4;
  }
}

// Tile `index` of the offsets: planes one after the other, each row by row.
TiffTile TileAt(const TiffDirectory& directory, const TiffImagePlan& plan, std::size_t index) {
  const TiffTileGrid& grid = plan.grid;
  const NULong perPlane = grid.across * grid.down;
  const NULong inPlane = index % perPlane;
  TiffTile tile;
  tile.offset = directory.offsets[index];
  tile.byteCount = directory.byteCounts.empty() ? 0 : directory.byteCounts[index];
  tile.x = static_cast<NUInt>(inPlane % grid.across * grid.tileWidth);
  tile.y = static_cast<NUInt>(inPlane / grid.across * grid.tileLength);
  tile.copyWidth = std::min(grid.tileWidth, plan.width - tile.x);
  tile.copyRows = std::min(grid.tileLength, plan.height - tile.y);
  tile.storedWidth = grid.tileWidth;
  // Every strip but the last holds RowsPerStrip rows.
  tile.storedRows = grid.strips ? tile.copyRows : grid.tileLength;
  tile.plane = static_cast<NUInt>(index / perPlane);
  return tile;
}

// Before the image is allocated: every tile's bytes lie within the file,
// and what the tiles decode to and what the reader holds at once are
// within what the tiles' own bytes can code, and within what the bytes of
// the file that no image read before claimed can code; those are then
// claimed.
NResult CheckTiles(TiffReaderState& state, const TiffDirectory& directory,
                   const TiffImagePlan& plan) {
  const TiffCoding& coding = plan.coding;
  NULong tileBytes = 0;
  NULong decoded = 0;
  NULong widestRow = 0;
  for (std::size_t i = 0; i < directory.offsets.size(); ++i) {
    const TiffTile tile = TileAt(directory, plan, i);
    NULong size = 0;
    N_CHECK(TiffTileDataSize(tile, coding, size));
    N_CHECK(CheckWithinFile(state, tile.offset, size));
    tileBytes = CheckedSum(tileBytes, size);
    const NULong rowSize = TiffRowSize(coding, tile.storedWidth);
    decoded = CheckedSum(decoded, CheckedProduct(tile.copyRows, rowSize));
    widestRow = std::max(widestRow, rowSize);
  }
  const PixelFormatFields fields = PixelFormatFields::Of(plan.pixelFormat);
  NULong held = CheckedProduct(CheckedProduct(fields.DefaultStride(plan.width), plan.height),
                               fields.PlaneCount());
  if (coding.predictor == kTiffFloatingPointPredictor) held = CheckedSum(held, widestRow);
  const NULong needed = std::max(decoded, held);
  const NULong perDataByte = MaxDecodedPerDataByte(coding.compression);
  const NULong available = std::min(tileBytes, state.length - state.claimedBytes);
  N_CHECK(CheckDecodedSizePlausible(needed, available, perDataByte));
  state.claimedBytes += needed / perDataByte + (needed % perDataByte != 0);
  return N_OK;
}

const NByte* DataOrNull(const std::vector<NByte>& bytes) {
  return bytes.empty() ? nullptr : bytes.data();
}

NResult CreateImage(const TiffImagePlan& plan, HNImage* pHImage) {
  ScopedBlock minValue;
  ScopedBlock maxValue;
  if (!plan.minValue.empty() || !plan.maxValue.empty() || plan.whiteIsZero) {
    N_CHECK(NPixelFormatCreateMinValue(minValue.Out(), DataOrNull(plan.minValue), plan.pixelFormat));
    N_CHECK(NPixelFormatCreateMaxValue(maxValue.Out(), DataOrNull(plan.maxValue), plan.pixelFormat));
  }
  const NByte* minimum = minValue.get();
  const NByte* maximum = maxValue.get();
  if (plan.whiteIsZero) std::swap(minimum, maximum);
  N_CHECK(NImageCreateEx(plan.pixelFormat, minimum, maximum, DataOrNull(plan.palette),
                         plan.paletteLength, plan.width, plan.height, 0, plan.horzResolution,
                         plan.vertResolution, pHImage));
  return N_OK;
}

NResult ReadImage(TiffReaderState& state, NULong directoryOffset, HNImage* pHImage) {
  TiffDirectory directory;
  N_CHECK(TiffReadDirectory(state, directoryOffset, directory));
  TiffImagePlan plan;
  N_CHECK(TiffPlanImage(directory, state.byteOrder, plan));
  N_CHECK(CheckTiles(state, directory, plan));
  ScopedObject image;
  N_CHECK(CreateImage(plan, image.Out()));
  TiffTileBuffers buffers;
  for (std::size_t i = 0; i < directory.offsets.size(); ++i) {
    N_CHECK(TiffDecodeTile(state, TileAt(directory, plan, i), plan.coding,
                           ImageOf(image.get()), buffers));
  }
  *pHImage = image.Release();
  return N_OK;
}

// Notes the directory as read; false when it was read before.
bool FirstVisit(std::vector<NULong>& visited, NULong offset) {
  const auto at = std::lower_bound(visited.begin(), visited.end(), offset);
  if (at != visited.end() && *at == offset) return false;
  visited.insert(at, offset);
  return true;
}

// The image of the next directory, or NULL after the last one.
NResult ReadNextImage(TiffReaderState& state, HNImage* pHImage) {
  const std::optional<NULong> next = state.nextDirectory;
  state.nextDirectory.reset();
  if (!next || !FirstVisit(state.visitedDirectories, *next)) {
    *pHImage = nullptr;
    return N_OK;
  }
  N_CHECK(ReadImage(state, *next, pHImage));
  return N_OK;
}

}  // namespace
}  // namespace nraster::tiff

namespace nraster {

NResult TiffFormatReadImage(HNStream /*hStream*/, void* pState, HNImage* pHImage) {
  N_CHECK_NOT_NULL(pState);
  N_CHECK_NOT_NULL(pHImage);
  try {
    HNImage image = nullptr;
    N_CHECK(SayEarlyEnd(tiff::ReadNextImage(*static_cast<tiff::TiffReaderState*>(pState), &image),
                        texts::kTiff));
    *pHImage = image;
    return N_OK;
  } catch (const std::bad_alloc&) {
    return nbase::Fail(N_E_OUT_OF_MEMORY);
  }
}

}  // namespace nraster
