// The fields of an image object. The face extractor and the image codecs
// read them in place after a type test, so their order and widths are an
// interface between libraries: change nothing here without changing every
// reader.
#pragma once

#include <cstddef>

#include "NImage.h"
#include "rasterlib/PixelFormatFields.h"

struct NImage {
  NObject header;
  NPixelFormat pixelFormat;
  // Owned pixel values: the bottom (black) and top (white) of the range.
  void* minValue;
  void* maxValue;
  // Owned entries in the palette entry format; NULL unless indexed.
  void* palette;
  NUInt paletteLength;
  NUInt width;
  NUInt height;
  // Bytes from the start of one row of a plane to the start of the next.
  NUInt stride;
  // Pixels per inch.
  float horzResolution;
  float vertResolution;
  // The first row of each plane; the entries past the plane count are NULL.
  void* planes[N_IMAGE_MAX_PLANE_COUNT];
  // Non-zero when the planes were allocated with NAlloc and die with the image.
  NBool ownsPixels;
};

static_assert(offsetof(NImage, header) == 0);
static_assert(offsetof(NImage, pixelFormat) == 2 * sizeof(void*));
static_assert(offsetof(NImage, minValue) == 3 * sizeof(void*));
static_assert(offsetof(NImage, maxValue) == 4 * sizeof(void*));
static_assert(offsetof(NImage, palette) == 5 * sizeof(void*));
static_assert(offsetof(NImage, paletteLength) == 6 * sizeof(void*));
static_assert(offsetof(NImage, width) == offsetof(NImage, paletteLength) + 4);
static_assert(offsetof(NImage, height) == offsetof(NImage, width) + 4);
static_assert(offsetof(NImage, stride) == offsetof(NImage, height) + 4);
static_assert(offsetof(NImage, horzResolution) == offsetof(NImage, stride) + 4);
static_assert(offsetof(NImage, vertResolution) == offsetof(NImage, horzResolution) + 4);
static_assert(offsetof(NImage, planes) == offsetof(NImage, vertResolution) + 4);
static_assert(offsetof(NImage, ownsPixels) ==
              offsetof(NImage, planes) + N_IMAGE_MAX_PLANE_COUNT * sizeof(void*));
static_assert(sizeof(NImage) == 26 * sizeof(void*));

namespace nraster {

// The image behind a handle that passed its type test.
inline NImage& ImageOf(HNImage hImage) { return *reinterpret_cast<NImage*>(hImage); }
inline HNImage HandleOf(NImage& image) { return &image.header; }

inline PixelFormatFields FieldsOf(const NImage& image) {
  return PixelFormatFields::Of(image.pixelFormat);
}

// Row y of plane p.
inline NByte* RowOf(const NImage& image, NUInt plane, NUInt y) {
  return static_cast<NByte*>(image.planes[plane]) + std::size_t{y} * image.stride;
}

}  // namespace nraster
