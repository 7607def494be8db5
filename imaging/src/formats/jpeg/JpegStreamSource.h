// The libjpeg source manager over a BioBase stream.
#pragma once

#include "formats/jpeg/JpegGlue.h"
#include "formats/jpeg/JpegLibrary.h"

namespace nraster::GLIMRA_JPEG_GLUE {

// Makes the decompressor read the prefix, then the stream from its position,
// 4096 bytes at a time. The manager lives in the decompressor's permanent
// pool; the prefix and the stream must outlive the decompressor's use.
void JpegStreamSourceSetup(j_decompress_ptr cinfo, HNStream hStream, const JpegPrefix& prefix);

// Whether the stream ended while libjpeg still read: the manager then gave
// it an end-of-image marker in place of the missing bytes.
bool JpegStreamEndedEarly(j_decompress_ptr cinfo);

}  // namespace nraster::GLIMRA_JPEG_GLUE
