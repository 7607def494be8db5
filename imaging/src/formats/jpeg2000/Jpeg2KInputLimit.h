// How large an image the bytes of a JP2 file may make the reader build.
//
// JPEG 2000 has no lower bound on the bytes per sample: an empty code-block
// costs at most a bit of a packet header, so a few hundred bytes can
// declare a plain image of billions of samples that OpenJPEG would allocate
// (4 to 8 bytes a sample, and more for each code-block) and run its wavelet
// over. Such files are refused before anything of their size is allocated,
// by a limit tied to the input on the work of an image, counted in samples:
// every image of up to 2^24 (a 4000 x 4000 gray image in code-blocks of
// 64 x 64: some 85 MB and half a second, and at most some 130 MB for any
// layout), larger ones only when they come in at least one byte per 256, a
// compression ratio beyond what lossy coding of real images reaches.
#pragma once

#include <algorithm>

#include "nbase/NCheck.h"

namespace nraster {

constexpr NULong kJpeg2KWorkAnyInput = NULong{1} << 24;
constexpr NULong kJpeg2KWorkPerInputByte = 256;

// -13 for an image whose work (width x height x components samples, and
// what its code-blocks weigh) inputLength bytes cannot plausibly code.
inline NResult CheckJpeg2KImageFitsInput(NULong work, NULong inputLength) {
  const NULong limit = inputLength > UINT64_MAX / kJpeg2KWorkPerInputByte
                           ? UINT64_MAX
                           : std::max(kJpeg2KWorkAnyInput, inputLength * kJpeg2KWorkPerInputByte);
  if (work > limit) return nbase::Fail(N_E_FORMAT);
  return N_OK;
}

}  // namespace nraster
