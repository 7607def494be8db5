// Reading and replacing the palette of an indexed image.
#include "rasterlib/ImageLayout.h"
#include "nbase/NCheck.h"
#include "NErrors.h"
#include "NMemory.h"
#include "nbase/NObjectHelpers.h"

using nraster::ImageOf;

namespace {

NSizeType EntrySizeOf(const NImage& image) { return nraster::FieldsOf(image).PixelValueSize(); }

// Does no range test, so callers check the index first. With 3-byte entries, index 5 starts at
// byte 15.
NByte* EntryOf(const NImage& image, NUInt index) {
  return static_cast<NByte*>(image.palette) + std::size_t{index} * EntrySizeOf(image);
}

NResult RequirePalette(const NImage& image) {
  return image.palette != nullptr ? N_OK : nbase::Fail(N_E_INVALID_OPERATION);
}

// The checks shared by reading and writing one entry.
NResult CheckEntryAccess(HNImage hImage, NUInt index, const void* pValue) {
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pValue);
  const NImage& image = ImageOf(hImage);
  // Comes before the range test, so an image without a palette gives N_E_INVALID_OPERATION
  // whatever the index.
  N_CHECK(RequirePalette(image));
  if (index >= image.paletteLength) return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  return N_OK;
}

}  // namespace

NResult NImageGetPaletteEntry(HNImage hImage, NUInt index, void* pValue) {
  NErrorReset();
  N_CHECK(CheckEntryAccess(hImage, index, pValue));
  const NImage& image = ImageOf(hImage);
  N_CHECK(NCopy(pValue, EntryOf(image, index), EntrySizeOf(image)));
  return N_OK;
}

NResult NImageSetPaletteEntry(HNImage hImage, NUInt index, const void* pValue) {
  NErrorReset();
  N_CHECK(CheckEntryAccess(hImage, index, pValue));
  const NImage& image = ImageOf(hImage);
  // Writes into the image's palette in place: every pixel holding this index changes colour, and
  // no pixel data is touched.
  N_CHECK(NCopy(EntryOf(image, index), pValue, EntrySizeOf(image)));
  return N_OK;
}

// No buffer size is passed, so the caller must provide room for paletteLength entries of the
// image's entry size.
NResult NImageGetPaletteEntries(HNImage hImage, void* pValue) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  const NImage& image = ImageOf(hImage);
  if (image.paletteLength != 0) N_CHECK_NOT_NULL(pValue);
  N_CHECK(RequirePalette(image));
  N_CHECK(NCopy(pValue, image.palette, image.paletteLength * EntrySizeOf(image)));
  return N_OK;
}

// Replaces the whole palette but leaves the pixel indices alone. After a change to a shorter
// palette, indices may lie beyond its end; NImageGetPixel shows those as entry 0.
NResult NImageSetPalette(HNImage hImage, const void* pEntries, NUInt length) {
  NErrorReset();
  N_CHECK_HANDLE(hImage, NImageTypeOf());
  N_CHECK_NOT_NULL(pEntries);
  NImage& image = ImageOf(hImage);
  N_CHECK(RequirePalette(image));
  // At least one entry must remain, since entry 0 is what reading falls back on.
  if (length == 0 || length > nraster::FieldsOf(image).PaletteCapacity()) {
    return nbase::Fail(N_E_ARGUMENT_OUT_OF_RANGE);
  }
  // The old palette goes only once the new copy exists.
  const NSizeType size = length * EntrySizeOf(image);
  void* palette = nullptr;
  // A failed allocation returns here with the old palette and length still in place.
  N_CHECK(NAlloc(size, &palette));
  NCopy(palette, pEntries, size);
  // Freeing after the copy also lets pEntries point into the current palette.
  NFree(image.palette);
  image.palette = palette;
  image.paletteLength = length;
  return N_OK;
}
