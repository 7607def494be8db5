// Reading and writing single pixels through pixel values and palette indices.
#include <cstring>

#include "nbase/NCheck.h"
#include "NErrors.h"
#include "nbase/NObjectHelpers.h"
#include "image/NearestIndexMemo.h"
#include "image/PixelAccess.h"
#include "pixels/PackedBits.h"
#include "pixels/PixelValues.h"

using nraster::FieldsOf;
using nraster::ImageOf;
using nraster::RowOf;

namespace {

// Indices of 1 to 8 bits sit at their packed position in row y.
NUInt ReadIndex(const NImage& image, NUInt x, NUInt y) {
  // An indexed image keeps its indices in plane 0, and x counts indices, not bytes: with 4-bit
  // indices, x = 5 lies in byte 2 of the row.
  return nraster::ReadPackedBits(RowOf(image, 0, y), x, FieldsOf(image).IndexBits());
}

// Does not test the index; both callers pass one that names a palette entry.
void WriteIndex(const NImage& image, NUInt x, NUInt y, NUInt index) {
  nraster::WritePackedBits(RowOf(image, 0, y), x, FieldsOf(image).IndexBits(), index);
}

// Calls move(pixelBytes, offsetInValue, size) for each whole-byte part of
// pixel (x, y): one sample per plane of a planar image, else the whole pixel.
template <typename Move>
void ForEachPartOfPixel(const NImage& image, NUInt x, NUInt y, Move move) {
  const nraster::PixelFormatFields fields = FieldsOf(image);
  // The value buffer holds the samples of all planes back to back. With three planes of 16-bit
  // samples, size is 2 and the parts go to offsets 0, 2 and 4; the same pixel in a single plane is
  // one part of 6 bytes at offset 0.
  const std::size_t size = fields.isPlanar ? fields.SampleSize() : fields.PixelValueSize();
  for (NUInt p = 0; p < fields.PlaneCount(); ++p) {
    move(RowOf(image, p, y) + std::size_t{x} * size, p * size, size);
  }
}

// The handle, value and coordinate tests of the generic pixel access.
NResult CheckPixelAccess(HNImage hImage, NUInt x, NUInt y, const void* pValue) {
  // The handle test must come first, because the coordinate test already reads the image behind
  // the handle.
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pValue);
  N_CHECK(nraster::CheckPixelCoordinates(ImageOf(hImage), x, y));
  return N_OK;
}

// Stores the index of the palette entry nearest to the value, so a colour missing from the palette
// reads back as that entry rather than as the value set.
NResult SetIndexedPixel(const NImage& image, NUInt x, NUInt y, const void* pValue) {
  NInt index = 0;
  N_CHECK(nraster::NearestPaletteIndex(image, pValue, &index));
  WriteIndex(image, x, y, static_cast<NUInt>(index));
  return N_OK;
}

// The handle and palette tests of the index access.
NResult CheckIndexAccess(HNImage hImage) {
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  if (ImageOf(hImage).palette == nullptr) return nbase::Fail(N_E_INVALID_OPERATION);
  return N_OK;
}

}  // namespace

namespace nraster {

// Valid coordinates run from 0 to width - 1 and height - 1. When both are out of range, the error
// names x.
NResult CheckPixelCoordinates(const NImage& image, NUInt x, NUInt y) {
  if (x >= image.width) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"x is greater than or equal to image width",
                       u"x");
  }
  if (y >= image.height) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE, u"y is greater than or equal to image height",
                       u"y");
  }
  return N_OK;
}

}  // namespace nraster

NResult NImageGetPixel(HNImage hImage, NUInt x, NUInt y, void* pValue) {
  NErrorReset();
  N_CHECK(CheckPixelAccess(hImage, x, y, pValue));
  const NImage& image = ImageOf(hImage);
  const nraster::PixelFormatFields fields = FieldsOf(image);
  NByte* value = static_cast<NByte*>(pValue);
  if (fields.IsIndexed()) {
    // An index beyond the palette reads as entry 0.
    NUInt index = ReadIndex(image, x, y);
    // Replacing the index keeps the copy below inside the palette. The stored index stays as it
    // is, and NImageGetIndex still returns it.
    if (index >= image.paletteLength) index = 0;
    const std::size_t entrySize = fields.PixelValueSize();
    std::memcpy(value, static_cast<const NByte*>(image.palette) + index * entrySize, entrySize);
  } else if (fields.BitsPerPixel() < 8) {
    *value =
        static_cast<NByte>(nraster::ReadPackedBits(RowOf(image, 0, y), x, fields.BitsPerPixel()));
  } else {
    // Gathers the parts into one contiguous value, so the caller sees the same layout for planar
    // and interleaved images.
    ForEachPartOfPixel(image, x, y, [value](const NByte* at, std::size_t offset, std::size_t size) {
      std::memcpy(value + offset, at, size);
    });
  }
  return N_OK;
}

NResult NImageSetPixel(HNImage hImage, NUInt x, NUInt y, const void* pValue) {
  NErrorReset();
  N_CHECK(CheckPixelAccess(hImage, x, y, pValue));
  const NImage& image = ImageOf(hImage);
  const nraster::PixelFormatFields fields = FieldsOf(image);
  const NByte* value = static_cast<const NByte*>(pValue);
  if (fields.IsIndexed()) {
    N_CHECK(SetIndexedPixel(image, x, y, pValue));
  } else if (fields.BitsPerPixel() < 8) {
    // A packed pixel's value is a single byte that must fit its bits: at 4 bits, 15 is accepted
    // and 16 refused, instead of losing its high bits.
    if (*value >= (1u << fields.BitsPerPixel())) return nbase::Fail(N_E_ARGUMENT);
    nraster::WritePackedBits(RowOf(image, 0, y), x, fields.BitsPerPixel(), *value);
  } else {
    // The reverse of the gathering in NImageGetPixel: each plane takes its own slice of the value.
    ForEachPartOfPixel(image, x, y, [value](NByte* at, std::size_t offset, std::size_t size) {
      std::memcpy(at, value + offset, size);
    });
  }
  return N_OK;
}

NResult NImageGetIndex(HNImage hImage, NUInt x, NUInt y, NUInt* pValue) {
  NErrorReset();
  // The palette test precedes the null test, so an image without a palette gives
  // N_E_INVALID_OPERATION even when pValue is null.
  N_CHECK(CheckIndexAccess(hImage));
  N_CHECK_NOT_NULL(pValue);
  const NImage& image = ImageOf(hImage);
  N_CHECK(nraster::CheckPixelCoordinates(image, x, y));
  *pValue = ReadIndex(image, x, y);
  return N_OK;
}

NResult NImageSetIndex(HNImage hImage, NUInt x, NUInt y, NUInt index) {
  NErrorReset();
  N_CHECK(CheckIndexAccess(hImage));
  const NImage& image = ImageOf(hImage);
  N_CHECK(nraster::CheckPixelCoordinates(image, x, y));
  // The limit is the current palette length, not what the index bits could hold: with 4-bit
  // indices and 10 entries, 10 is already refused.
  if (index >= image.paletteLength) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  WriteIndex(image, x, y, index);
  return N_OK;
}
