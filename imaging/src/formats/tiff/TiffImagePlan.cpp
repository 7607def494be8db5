// The layout of strips or tiles, the supported codings and the resolutions.
#include "formats/tiff/TiffImagePlan.h"

#include <algorithm>

#include "nbase/NCheck.h"
#include "image/SizeArithmetic.h"
#include "formats/tiff/TiffRefusal.h"

namespace nraster::tiff {
namespace {

enum TiffResolutionUnit : NUInt { kInch = 2, kCentimetre = 3 };

constexpr double kCentimetresPerInch = 2.54f;

NResult Unsupported() { return nbase::Fail(N_E_NOT_SUPPORTED); }

// 1 when the size is below the tile's, else the tiles needed to cover it.
NULong TilesOver(NUInt size, NUInt tileSize) {
  return size < tileSize ? 1 : (NULong{size} + tileSize - 1) / tileSize;
}

// Fills the grid from plan.width and plan.height, which must already be set. Strip offsets beside
// both tile sizes are read as tiles, while tile offsets without both sizes are refused.
NResult PlanGrid(const TiffDirectory& d, TiffImagePlan& plan) {
  TiffTileGrid& grid = plan.grid;
  const bool bothTileSizes = d.tileWidth && d.tileLength;
  grid.strips = d.offsetsTag == TiffOffsetsTag::kStrips && !bothTileSizes;
  // Without byte counts a tile's data size can only follow from its dimensions, which works for
  // uncompressed data alone.
  if (d.byteCounts.empty() && d.compression != kTiffNoCompression) return RefuseMalformed();
  grid.planes = d.planarConfiguration == 2 ? static_cast<NUInt>(d.samples.size()) : 1;
  if (grid.strips) {
    // A missing RowsPerStrip means one strip for the whole image. With height 100 and RowsPerStrip
    // 32, down is (100 + 31) / 32 = 4 and the last strip holds 4 rows; a value above the height
    // gives one strip.
    const NUInt rowsPerStrip = d.rowsPerStrip.value_or(plan.height);
    grid.tileWidth = plan.width;
    grid.tileLength = std::min(rowsPerStrip, plan.height);
    grid.across = 1;
    grid.down = TilesOver(plan.height, rowsPerStrip);
  } else {
    if (!bothTileSizes) return RefuseMalformed();
    grid.tileWidth = *d.tileWidth;
    grid.tileLength = *d.tileLength;
    grid.across = TilesOver(plan.width, grid.tileWidth);
    grid.down = TilesOver(plan.height, grid.tileLength);
  }
  // TileAt later turns each index of the offsets into a plane, column and row, so the count must
  // match exactly: a surplus offset would land outside the planned grid.
  const NULong tiles = CheckedProduct(CheckedProduct(grid.across, grid.down), grid.planes);
  if (tiles != d.offsets.size()) return RefuseMalformed();
  return N_OK;
}

// Powers of two only, since TiffPlanPixels takes the depth's logarithm by counting trailing zero
// bits: 12 would give 2 and pass for 4 bits.
bool IsSupportedDepth(NUInt bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 32 ||
         bits == 64;
}

bool IsSupportedFormat(NUInt format, NUInt bits) {
  switch (format) {
    case kTiffUnsigned: return true;
    case kTiffSigned: return bits >= 8;
    case kTiffFloatingPoint: return bits == 32 || bits == 64;
    default: return false;
  }
}

// At most one extra sample, beside colour samples, of a known alpha type.
bool HasSupportedExtraSamples(const std::vector<TiffSample>& samples) {
  const auto extras = std::count_if(samples.begin(), samples.end(),
                                    [](const TiffSample& s) { return s.extraType != -1; });
  if (extras == 0) return true;
  const auto isAlpha = [](const TiffSample& s) {
    return s.extraType == -1 || s.extraType == 1 || s.extraType == 2;
  };
  // ChooseColour takes off just one extra sample when it counts the colour samples, so two must
  // not get through.
  return extras == 1 && samples.size() > 1 && std::all_of(samples.begin(), samples.end(), isAlpha);
}

NResult CheckSupported(const TiffDirectory& d) {
  const bool knownCompression = d.compression == kTiffNoCompression ||
                                d.compression == kTiffLzw || d.compression == kTiffPackBits;
  if (!knownCompression || d.orientation != 1 || (d.fillOrder != 1 && d.fillOrder != 2) ||
      (d.planarConfiguration != 1 && d.planarConfiguration != 2)) {
    return Unsupported();
  }
  const TiffSample& first = d.samples.front();
  // The plan keeps one depth and format for the image, taken from the first sample, so all samples
  // must share them.
  const bool uniform =
      std::all_of(d.samples.begin(), d.samples.end(), [&first](const TiffSample& s) {
        return s.bits == first.bits && s.format == first.format;
      });
  // Samples below 8 bits are accepted only as the sole sample of a pixel, even with separate
  // planes.
  const bool packedAlone = first.bits >= 8 || d.samples.size() == 1;
  if (!uniform || !IsSupportedDepth(first.bits) || !packedAlone ||
      !IsSupportedFormat(first.format, first.bits) || !HasSupportedExtraSamples(d.samples)) {
    return Unsupported();
  }
  return N_OK;
}

NResult CheckPredictor(NUInt predictor, const TiffSample& sample) {
  const bool floating = sample.format == kTiffFloatingPoint;
  const bool supported = predictor == kTiffNoPredictor ||
                         (predictor == kTiffHorizontal && sample.bits >= 8 && !floating) ||
                         (predictor == kTiffFloatingPointPredictor && floating);
  return supported ? N_OK : Unsupported();
}

// Gives pixels per inch, or 0 for an absent value, a zero denominator or another unit: 118/1 per
// centimetre becomes 118 * 2.54 = 299.72.
float ResolutionOf(const std::optional<TiffRational>& resolution, NUInt unit) {
  if (!resolution || resolution->denominator == 0) return 0;
  const double numerator = resolution->numerator;
  switch (unit) {
    case kInch: return static_cast<float>(numerator / resolution->denominator);
    case kCentimetre:
      return static_cast<float>(numerator * kCentimetresPerInch / resolution->denominator);
    default: return 0;
  }
}

}  // namespace

NResult TiffPlanImage(const TiffDirectory& directory, nbase::ByteOrder byteOrder,
                      TiffImagePlan& plan) {
  // Presence is tested first because these optionals are dereferenced below and, for photometric,
  // in TiffPlanPixels.
  if (!directory.width || !directory.height || !directory.photometric ||
      directory.offsetsTag == TiffOffsetsTag::kNone) {
    return RefuseMalformed();
  }
  plan.width = *directory.width;
  plan.height = *directory.height;
  // The order matters: TiffPlanPixels reads grid.planes to mark the format planar, and relies on
  // CheckSupported for a depth that is a power of two.
  N_CHECK(PlanGrid(directory, plan));
  N_CHECK(CheckSupported(directory));
  N_CHECK(TiffPlanPixels(directory, plan));
  const TiffSample& sample = directory.samples.front();
  N_CHECK(CheckPredictor(directory.predictor, sample));

  TiffCoding& coding = plan.coding;
  coding.compression = directory.compression;
  coding.fillOrder = directory.fillOrder;
  coding.predictor = directory.predictor;
  coding.bitsPerSample = sample.bits;
  // Three RGB samples give 3 when interleaved, but 1 when each has its own plane.
  coding.samplesPerPixel = plan.grid.planes > 1 ? 1 : static_cast<NUInt>(directory.samples.size());
  coding.bigEndian = byteOrder == nbase::ByteOrder::kBigEndian;
  plan.horzResolution = ResolutionOf(directory.xResolution, directory.resolutionUnit);
  plan.vertResolution = ResolutionOf(directory.yResolution, directory.resolutionUnit);
  return N_OK;
}

}  // namespace nraster::tiff
