// The format objects of the registry: their fields and the table of the
// seven formats.
#pragma once

#include <array>

#include "NImageFormat.h"
#include "formats/ImageFormatCallbacks.h"

namespace nraster {

// A static object: its owner is itself, so NObjectFree leaves it alone.
struct NImageFormatObject {
  NObject header;
  const NWChar* name;
  // Without the dot.
  const NWChar* defaultFileExtension;
  // Masks of the form "*.ext" separated by ";".
  const NWChar* fileFilter;
  ImageFormatCallbacks callbacks;
};

inline constexpr NInt kImageFormatCount = 7;

// The formats in registry order, built on first use.
const std::array<NImageFormatObject, kImageFormatCount>& ImageFormats();

// The fields of a handle that passed the format handle test.
inline const NImageFormatObject& FormatOf(HNImageFormat hImageFormat) {
  return *reinterpret_cast<const NImageFormatObject*>(hImageFormat);
}

inline HNImageFormat HandleOf(const NImageFormatObject& format) {
  return const_cast<NObject*>(&format.header);
}

inline bool CanRead(const NImageFormatObject& format) {
  return format.callbacks.readImage != nullptr;
}

inline bool CanWrite(const NImageFormatObject& format) {
  return format.callbacks.saveImage != nullptr || format.callbacks.saveImages != nullptr;
}

}  // namespace nraster

// -11 "hImageFormat is NULL" or -10 for a handle that is not a format.
#define N_CHECK_IMAGE_FORMAT(hImageFormat) N_CHECK_HANDLE(hImageFormat, NImageFormatTypeOf())
