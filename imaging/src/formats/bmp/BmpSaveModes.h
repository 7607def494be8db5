// What each BMP save mode writes.
#pragma once

#include "NPixelFormat.h"

namespace nraster::bmp {

constexpr NInt kFirstSaveMode = 1;
constexpr NInt kLastSaveMode = 15;

struct SaveModeLayout {
  NUInt bitsPerPixel;
  // 0 for plain rows, 3 for bit fields.
  NUInt compression;
  NUInt redMask;
  NUInt greenMask;
  NUInt blueMask;
  NUInt alphaMask;
  // What image rows are converted to before they are packed.
  NPixelFormat rowFormat;
  NUInt headerSize;
  // Only the data export may write this mode.
  bool dataOnly;
};

// The layout of a mode in kFirstSaveMode to kLastSaveMode.
const SaveModeLayout& SaveModeLayoutOf(NInt saveMode);

}  // namespace nraster::bmp
