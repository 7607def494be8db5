// The WSQ decoder: a complete WSQ file in memory to 8-bit gray pixels.
#pragma once

#include "NDefs.h"
#include "formats/CoderStatus.h"
#include "formats/wsq/WsqFormat.h"

namespace nraster {

struct WsqDecodedImage {
  // width x height bytes, rows without gaps, from NAlloc; the caller frees
  // them with NFree.
  NByte* pixels = nullptr;
  int width = 0;
  int height = 0;
  int depth = 8;
  // From the NISTCOM comment; kWsqNoResolution when it gives none.
  int ppi = kWsqNoResolution;
  bool lossy = true;
};

// Decodes the file. On failure nothing is handed out: kCorruptData for data
// that breaks the format, lacks a table it needs, or announces an image
// larger than its bytes can plausibly code; kOutOfMemory.
CoderStatus WsqDecodeFromMemory(const NByte* data, NULong length, WsqDecodedImage& image) noexcept;

// The resolution that the file's first NISTCOM comment before the coded
// blocks gives in its "PPI" entry: kWsqNoResolution when there is no such
// comment, no such entry or no value. A value is read as a decimal integer
// from its leading sign and digits (0 without any digits). kCorruptData
// when the segments before the comment cannot be walked.
CoderStatus WsqGetPpi(const NByte* data, NULong length, int& ppi) noexcept;

}  // namespace nraster
