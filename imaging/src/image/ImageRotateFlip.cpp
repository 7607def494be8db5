// Turning and mirroring an image into a new one.
#include <cstring>

#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NImageOperations.h"
#include "nbase/NObjectHelpers.h"
#include "image/ImageConstruct.h"
#include "image/QuarterTurn.h"
#include "image/RowReversal.h"

using nraster::ImageOf;
using nraster::RowOf;

namespace {

// The steps that produce the result, in order: the quarter turn first, then the mirrors along the
// axes of the turned image.
struct Turn {
  bool quarterTurn;
  bool mirrorHorizontally;
  bool mirrorVertically;
};

// A half turn is both mirrors, so every type is at most one quarter turn
// followed by mirrors.
Turn ReduceRotateFlipType(NUInt type) {
  constexpr NUInt kHalfTurn = 2;
  constexpr NUInt kBothMirrors =
      N_ROTATE_FLIP_MIRROR_HORIZONTALLY | N_ROTATE_FLIP_MIRROR_VERTICALLY;
  // The exclusive or works because mirroring twice along one axis cancels out. Three quarter
  // turns, type 3, become one quarter turn with both mirrors; a half turn with the horizontal
  // mirror becomes the vertical mirror alone.
  if (type & kHalfTurn) type = (type - kHalfTurn) ^ kBothMirrors;
  return {(type & 1u) != 0, (type & N_ROTATE_FLIP_MIRROR_HORIZONTALLY) != 0,
          (type & N_ROTATE_FLIP_MIRROR_VERTICALLY) != 0};
}

nraster::PlaneView PlaneOf(const NImage& image, NUInt plane) {
  return {static_cast<NByte*>(image.planes[plane]), image.stride, image.width, image.height};
}

// Copies the rows of every plane in the order the vertical mirror gives,
// reversing them for the horizontal one.
void CopyMirrored(const NImage& source, const NImage& destination, const Turn& turn) {
  const nraster::PixelFormatFields fields = nraster::FieldsOf(source);
  // Only the bytes that hold pixels are copied, since the two images may have different strides
  // and hence different padding.
  const std::size_t rowBytes = fields.MinRowSize(source.width);
  for (NUInt p = 0; p < fields.PlaneCount(); ++p) {
    for (NUInt y = 0; y < source.height; ++y) {
      NByte* row = RowOf(destination, p, y);
      // With the vertical mirror and a height of 5, destination row 0 takes source row 4.
      std::memcpy(row, RowOf(source, p, turn.mirrorVertically ? source.height - 1 - y : y),
                  rowBytes);
      // The reversal works on the copied row, so the source stays unchanged. It goes by pixel size
      // in bits, as pixels may be narrower than a byte.
      if (turn.mirrorHorizontally) nraster::ReverseRow(row, source.width, fields.BitsPerPixel());
    }
  }
}

}  // namespace

NResult NImageRotateFlip(HNImage hImage, NUInt rotateFlipType, HNImage* pHImage) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  if (rotateFlipType > N_ROTATE_FLIP_MAX) return nbase::Fail(N_E_ARGUMENT);
  N_CHECK_NOT_NULL(pHImage);
  const NImage& source = ImageOf(hImage);
  const Turn turn = ReduceRotateFlipType(rotateFlipType);
  // A quarter turn swaps the resolutions along with the sides: a 300 x 200 source gives a 200 x
  // 300 image.
  const nraster::ImageGeometry geometry =
      turn.quarterTurn ? nraster::ImageGeometry{source.height, source.width, 0,
                                                source.vertResolution, source.horzResolution}
                       : nraster::ImageGeometry{source.width, source.height, 0,
                                                source.horzResolution, source.vertResolution};
  // The new image takes over the source's format, range and palette, so pixels and indices can be
  // moved without conversion.
  N_CHECK(nraster::NImageConstruct(nraster::DescriptionOf(source), geometry, nullptr, NTrue, {},
                                   nullptr, pHImage));
  const NImage& destination = ImageOf(*pHImage);
  if (!turn.quarterTurn) {
    CopyMirrored(source, destination, turn);
    return N_OK;
  }
  const nraster::PixelFormatFields fields = nraster::FieldsOf(source);
  for (NUInt p = 0; p < fields.PlaneCount(); ++p) {
    // Each plane is turned by itself, and the mirrors are handed along so that no second pass over
    // the result is needed.
    nraster::TurnQuarterClockwise(PlaneOf(source, p), PlaneOf(destination, p),
                                  fields.BitsPerPixel(), turn.mirrorHorizontally,
                                  turn.mirrorVertically);
  }
  return N_OK;
}
