// Holds a decoder to the scans a JPEG frame may hold (bytes/JpegScanLimit.h)
// through libjpeg's progress monitor, which it calls before it reads each
// scan and as it goes through one.
#pragma once

#include "formats/jpeg/JpegLibrary.h"

namespace nraster::GLIMRA_JPEG_GLUE {

// Sets `monitor` up as the decompressor's progress monitor; the monitor ends
// the decoding through the error exit when a frame goes on past its last
// allowed scan. The monitor must outlive the decompressor.
void GuardJpegScans(j_decompress_ptr cinfo, jpeg_progress_mgr& monitor);

}  // namespace nraster::GLIMRA_JPEG_GLUE
