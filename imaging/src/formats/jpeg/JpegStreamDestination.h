// The libjpeg destination manager over a BioBase stream.
#pragma once

#include "NStream.h"
#include "formats/jpeg/JpegLibrary.h"

namespace nraster::GLIMRA_JPEG_GLUE {

// Makes the compressor write to the stream at its position, 4096 bytes at a
// time; a failed write ends the compression with libjpeg's write error.
void JpegStreamDestinationSetup(j_compress_ptr cinfo, HNStream hStream);

}  // namespace nraster::GLIMRA_JPEG_GLUE
