// Saving one encoded image to a file, to memory or to a stream, whatever
// codec writes it. The codec exports and the format registry both save
// through these.
#pragma once

#include "NImage.h"
#include "NStream.h"

namespace nraster {

// One save: a test that runs before anything is created, then the writer.
class ImageEncoder {
 public:
  // A failure (a refusal included) ends the save with nothing created.
  virtual NResult Check() const = 0;
  // Writes the image at the stream's position.
  virtual NResult Encode(HNStream hStream) const = 0;

 protected:
  ~ImageEncoder() = default;
};

// Encodes into memory first and writes the file only when that succeeded,
// so a failing save leaves an existing file as it was. A NULL name gives -11.
NResult EncodeToFileA(const ImageEncoder& encoder, const NAChar* fileName);
NResult EncodeToFileW(const ImageEncoder& encoder, const NWChar* fileName);
// Hands out the encoded bytes, which the caller frees with NFree; both out
// pointers must be given (-11) and are written only on success.
NResult EncodeToMemory(const ImageEncoder& encoder, void** ppBuffer, NSizeType* pBufferSize);
// Writes at the stream's position; the stream stays open. A NULL stream
// gives -11.
NResult EncodeToStream(const ImageEncoder& encoder, HNStream hStream);

}  // namespace nraster
