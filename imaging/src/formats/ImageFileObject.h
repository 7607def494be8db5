// Image files: their fields and their creation over a stream, which the
// format exports and the multi-image codecs' own loads share.
#pragma once

#include "NImageFile.h"

namespace nraster {

struct NImageFileObject {
  NObject header;
  // NTrue from creation until NImageFileClose.
  NBool isOpened;
  // A static format object, borrowed.
  HNImageFormat format;
  HNStream stream;
  // The file closes the stream with itself and frees it with itself.
  NBool ownsStream;
  // What the format's openFile made; for a format without it, a zeroed
  // 32-bit flag that is set once the first image was read.
  void* readerState;
};

// An open image file over the stream. The format must be a format object
// that can read (-6 otherwise). With ownsStream set the stream belongs to
// the file from the call on and is freed when the creation fails, so it is
// released exactly once on every path.
NResult NImageFileCreateForStream(HNImageFormat hImageFormat, HNStream hStream, NBool ownsStream,
                                  HNImageFile* pHImageFile);

}  // namespace nraster

// -11 "hImageFile is NULL" or -10 for a handle that is not an image file.
#define N_CHECK_IMAGE_FILE(hImageFile) N_CHECK_HANDLE(hImageFile, NImageFileTypeOf())
