// The PNG codec's core routines over libpng: one image read from a stream,
// one image written to a stream, and the check that says whether an image
// can be written.
#pragma once

#include "formats/CodecEntryPoints.h"

namespace nraster {

struct PngSaveOptions {
  NBool interlaced;
  // Handed to zlib as it is; a level zlib refuses fails the save with -1.
  NInt compressionLevel;
};

// The options of the format callbacks.
constexpr PngSaveOptions kPngDefaultSaveOptions = {NFalse, 6};

// Decodes one PNG image at the stream's position into a new owning image.
NResult PngReadImage(HNStream hStream, HNImage* pHImage);

// *pCanSave = 1 when the image can be written; -6 for an image without a
// colour space or larger than PNG holds.
NResult PngCheckCanSave(HNImage hImage, const PngSaveOptions& options, NBool* pCanSave);

// Encodes the image at the stream's position; the caller's image is never
// changed.
NResult PngWriteImage(HNImage hImage, const PngSaveOptions& options, HNStream hStream);

// The writer of the exports and the format callbacks.
extern const ImageWriter<PngSaveOptions> kPngWriter;

}  // namespace nraster
