// The WSQ encoder: 8-bit gray samples compressed at a bit rate into a
// complete WSQ file in memory.
#pragma once

#include "NDefs.h"
#include "formats/CoderStatus.h"
#include "formats/wsq/WsqFormat.h"

namespace nraster {

// Encodes width x height samples (rows without gaps) at about `bitRate`
// bits per pixel into a new block from NAlloc, which the caller frees with
// NFree. `ppi` is the resolution the comment records, kWsqNoResolution for
// none. On failure nothing is handed out: kInvalidArgument for a bit rate
// that is not a finite number above 0, a size of 0, or bin widths beyond the
// header's fields; kImageTooLarge for a side above kWsqMaxDimension;
// kOutputFull when the coded blocks would take more bytes than the raw
// image; kOutOfMemory.
CoderStatus WsqEncodeToMemory(NByte** buffer, NSizeType* length, float bitRate,
                              const NByte* samples, int width, int height, int ppi) noexcept;

}  // namespace nraster
