// The file streams of the A and W entry points, by the type of the name, so
// that one template serves both forms.
#pragma once

#include "NFileStream.h"

namespace nraster {

inline NResult CreateFileStreamForRead(const NAChar* fileName, HNStream* phStream) {
  return NFileStreamCreateForReadA(fileName, phStream);
}

inline NResult CreateFileStreamForRead(const NWChar* fileName, HNStream* phStream) {
  return NFileStreamCreateForReadW(fileName, phStream);
}

// Creates the file or empties an existing one.
inline NResult CreateFileStreamForWrite(const NAChar* fileName, HNStream* phStream) {
  return NFileStreamCreateWithModeA(fileName, N_FILE_STREAM_MODE_CREATE, phStream);
}

inline NResult CreateFileStreamForWrite(const NWChar* fileName, HNStream* phStream) {
  return NFileStreamCreateWithModeW(fileName, N_FILE_STREAM_MODE_CREATE, phStream);
}

}  // namespace nraster
