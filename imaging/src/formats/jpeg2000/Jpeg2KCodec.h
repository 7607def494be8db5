// The JPEG 2000 codec's core routines over OpenJPEG: JP2 files read whole
// from memory or from a stream, and written with the parameters of a save
// profile.
#pragma once

#include "formats/CodecEntryPoints.h"

namespace nraster {

constexpr NInt kJpeg2KMaxLayerCount = 10;

// How an image is coded; filled from a save profile.
struct Jpeg2KSaveParams {
  // 1: the irreversible 9-7 wavelet (lossy); 0: the reversible 5-3 wavelet.
  NInt irreversible;
  // Resolution levels of the codestream. The writer keeps it within what the
  // image's smaller side allows.
  NInt resolutionCount;
  // 0 LRCP, 1 RLCP, 2 RPCL, as OpenJPEG numbers them.
  NInt progressionOrder;
  NInt layerCount;
  // Per layer the compression ratio (uncompressed over compressed size);
  // 0 codes the layer without loss.
  float rates[kJpeg2KMaxLayerCount];
};

// The save profiles, by the numbers the WithProfile exports take; any
// number not listed means the default profile.
constexpr NInt kJpeg2KProfileDefault = 0;
constexpr NInt kJpeg2KProfileFingerprint1000ppi = 1000;
constexpr NInt kJpeg2KProfileFaceLossy = 2000;
constexpr NInt kJpeg2KProfileFaceLossless = 2001;

// The default profile, and the options of the format callbacks: OpenJPEG's
// default coding (reversible wavelet, 6 resolutions, LRCP) in one layer at
// ratio 10.
constexpr Jpeg2KSaveParams kJpeg2KDefaultSaveParams = {0, 6, 0, 1, {10.0f}};

// Decodes a complete JP2 file held in memory into a new owning image; -1 for
// data OpenJPEG cannot decode (a bare codestream included), -6 for palettes,
// unusable channel definitions, more than four components and precisions
// above 32 bits, -13 for an image larger than its bytes can plausibly code.
NResult Jpeg2KReadImageFromBuffer(const void* buffer, NSizeType length, HNImage* pHImage);

// Decodes the whole stream: a memory stream's own bytes whatever its
// position, any other stream from its position to its end (-14 when fewer
// bytes come).
NResult Jpeg2KReadImage(HNStream hStream, HNImage* pHImage);

// The parameters of the profile for the image; -13 with the profile's
// message for an image the profile does not apply to.
NResult Jpeg2KGetProfileParams(HNImage hImage, Jpeg2KSaveParams* pParams, NInt profile);

// *pCanSave = 1 when the image can be written with the parameters; -6 for a
// side beyond 31 bits, -10 for a layer count outside 1 to 10 or a rate that
// is not a finite number of at least 0.
NResult Jpeg2KCheckCanSave(HNImage hImage, const Jpeg2KSaveParams& params, NBool* pCanSave);

// Encodes the image as a JP2 file at the stream's position; -1 when OpenJPEG
// fails to encode it.
NResult Jpeg2KWriteImage(HNImage hImage, const Jpeg2KSaveParams& params, HNStream hStream);

// The writer of the exports and the format callbacks.
extern const ImageWriter<Jpeg2KSaveParams> kJpeg2KWriter;

}  // namespace nraster
