// The JPEG glue as the codec sees it: decoding over either libjpeg and
// lossy encoding over libjpeg-turbo. No libjpeg type appears here, so the
// codec includes neither jpeglib.h.
#pragma once

#include <cstddef>

#include "rasterlib/ImageLayout.h"
#include "NStream.h"
#include "formats/DecodeLimit.h"

namespace nraster {

// Bytes already taken from the stream to find the frame type; the decoder
// reads them before the rest of the stream.
struct JpegPrefix {
  const NByte* bytes;
  std::size_t length;
};

// One image with the resolutions to record, in pixels per inch.
struct JpegEncodeInput {
  // 8-bit gray (NPF_GRAY8) or 24-bit RGB (NPF_RGB24).
  const NImage* image;
  float horzResolution;
  float vertResolution;
  NInt quality;
};

namespace jpeg_turbo {

// Decodes one image of a DCT (baseline, extended or progressive) frame into
// a new 8-bit gray or 24-bit RGB image. A frame larger than the file can
// code gives -13 before libjpeg sets up its buffers; data that ends before
// its scans do -15; every libjpeg error, and scan data that libjpeg could
// only fill with grey, -1 with a text that says what is wrong
// (JpegDamage.h).
NResult DecodeJpeg(HNStream hStream, const JpegPrefix& prefix, bool losslessFrame,
                   const DecodeBudget& file, HNImage* pHImage);

// Writes a baseline JFIF file; every libjpeg error (a failed stream write
// included) gives -1.
NResult EncodeJpeg(const JpegEncodeInput& input, HNStream hStream);

}  // namespace jpeg_turbo

namespace jpeg_lossless {

// Decodes one image of a lossless frame, as jpeg_turbo::DecodeJpeg does; a
// three-component frame without an Adobe marker is read as RGB.
NResult DecodeJpeg(HNStream hStream, const JpegPrefix& prefix, bool losslessFrame,
                   const DecodeBudget& file, HNImage* pHImage);

}  // namespace jpeg_lossless

}  // namespace nraster
