// What the JPEG decoder says when the data fails it: the code and a text
// that names the format and what is wrong. Data that ends before its scans
// do gives -15; every other fault -1, as any libjpeg error.
#pragma once

#include "NDefs.h"
#include "formats/jpeg/JpegErrorManager.h"
#include "formats/jpeg/JpegLibrary.h"

namespace nraster::GLIMRA_JPEG_GLUE {

// The failure of a decoding that libjpeg ended with an error, from the
// message it left and whether the stream ran out first.
NResult FailForJpegError(j_decompress_ptr cinfo);

// After a decoding that ran through: 0 when every scan decoded, else the
// failure of the damaged scan data that libjpeg filled with grey.
NResult CheckJpegScansWhole(j_decompress_ptr cinfo, const JpegErrorManager& manager);

}  // namespace nraster::GLIMRA_JPEG_GLUE
