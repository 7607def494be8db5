// How large an image the bytes of a JP2 file may make the reader build.
//
// JPEG 2000 has no lower bound on the bytes per sample: an empty code-block
// costs at most a bit of a packet header, so a few hundred bytes can
// declare a plain image of billions of samples that OpenJPEG would allocate
// (4 bytes a sample) and run its wavelet over. Such files are refused before
// anything of their size is allocated, by a limit tied to the input: every
// image of up to 2^24 samples (a 4096 x 4096 gray image, about 160 MB of
// decoder and image memory), larger ones only when they come in at least
// one byte per 256 samples, a compression ratio beyond what lossy coding of
// real images reaches.
#pragma once

#include <algorithm>

#include "NCheck.h"

namespace nraster {

constexpr NULong kJpeg2KSamplesAnyInput = NULong{1} << 24;
constexpr NULong kJpeg2KSamplesPerInputByte = 256;

// -13 for an image of sampleCount samples (width x height x components)
// that inputLength bytes cannot plausibly code.
inline NResult CheckJpeg2KImageFitsInput(NULong sampleCount, NULong inputLength) {
  const NULong limit =
      inputLength > UINT64_MAX / kJpeg2KSamplesPerInputByte
          ? UINT64_MAX
          : std::max(kJpeg2KSamplesAnyInput, inputLength * kJpeg2KSamplesPerInputByte);
  if (sampleCount > limit) return nbase::Fail(N_E_FORMAT);
  return N_OK;
}

}  // namespace nraster
