// The WSQ codec's core routines: the glue between the WSQ encoder and
// decoder and the image objects and streams.
#pragma once

#include "formats/CodecEntryPoints.h"

namespace nraster {

struct WsqSaveOptions {
  // Bits per pixel the encoder aims at.
  float bitRate;
};

// The options of the format callbacks.
constexpr WsqSaveOptions kWsqDefaultSaveOptions = {0.75f};

// Decodes a complete WSQ file held in memory into a new 8-bit gray image
// that owns the decoder's pixels; its resolutions are the file's, or 0.
// -13 for data the decoder rejects.
NResult WsqReadImageFromBuffer(const void* buffer, NSizeType length, HNImage* pHImage);

// Reads the whole stream: a memory stream's own buffer over its whole
// length, whatever its position, or else the stream's length from its
// position on (-14 when fewer bytes come).
NResult WsqReadImage(HNStream hStream, HNImage* pHImage);

// *pCanSave = 1 when the image can be written; -6 for an image without a
// colour space, a side above 65535 or unequal resolutions, -10 for a bit
// rate that is not a number above 0.
NResult WsqCheckCanSave(HNImage hImage, const WsqSaveOptions& options, NBool* pCanSave);

// -11 for a NULL image, the check's failure, -10 when it refuses.
NResult WsqValidateForSave(HNImage hImage, const WsqSaveOptions& options);

// The image's 8-bit gray version encoded into a new block from NAlloc; -1
// when the encoder fails.
NResult WsqEncodeToBuffer(HNImage hImage, const WsqSaveOptions& options, void** ppBuffer,
                          NSizeType* pLength);

// Encodes the image and writes the file at the stream's position.
NResult WsqWriteImage(HNImage hImage, const WsqSaveOptions& options, HNStream hStream);

extern const ImageWriter<WsqSaveOptions> kWsqWriter;

}  // namespace nraster
