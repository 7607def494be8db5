// The JPEG codec's core routines: reading baseline, progressive and lossless
// JPEG, and writing lossy JPEG through libjpeg or lossless JPEG through the
// system's own encoder.
#pragma once

#include "formats/CodecEntryPoints.h"

namespace nraster {

struct JpegSaveOptions {
  NInt lossless;
  // 1 to 100; only the lossy path uses it, but both paths check it.
  NInt quality;
};

// The options of the lossless exports, and the quality of the format
// callbacks.
constexpr JpegSaveOptions kLosslessJpegSaveOptions = {NTrue, 75};
constexpr NInt kJpegDefaultQuality = 75;

// Decodes one JPEG image at the stream's position into a new 8-bit gray or
// 24-bit RGB image; -6 for CMYK files.
NResult JpegReadImage(HNStream hStream, HNImage* pHImage);

// *pCanSave = 1 when the image can be written with the options; -6 for an
// image without a colour space or larger than the frame header holds, -10
// for a quality outside 1 to 100.
NResult JpegCheckCanSave(HNImage hImage, const JpegSaveOptions& options, NBool* pCanSave);

// Writes the image at the stream's position: lossy JPEG of 8-bit gray or
// 24-bit RGB, or lossless JPEG of one or three 8-bit components.
NResult JpegWriteImage(HNImage hImage, const JpegSaveOptions& options, HNStream hStream);

extern const ImageWriter<JpegSaveOptions> kJpegWriter;

}  // namespace nraster
