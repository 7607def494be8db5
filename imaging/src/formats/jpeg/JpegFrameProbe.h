// Finds the kind of a JPEG file's frame before any libjpeg sees the file, so
// that lossless frames go to the library that decodes them. The bytes read
// on the way are kept for the decoder, so the stream need not seek.
#pragma once

#include "formats/jpeg/JpegGlue.h"

namespace nraster {

class JpegFrameProbe {
 public:
  JpegFrameProbe() = default;
  JpegFrameProbe(const JpegFrameProbe&) = delete;
  JpegFrameProbe& operator=(const JpegFrameProbe&) = delete;
  ~JpegFrameProbe();

  // Reads markers up to the first start-of-frame marker. *pLossless is true
  // for a lossless frame; for anything else, a file that is no JPEG
  // included, it is false and the DCT decoder reports what is wrong.
  NResult Run(HNStream hStream, bool* pLossless);

  // The bytes taken from the stream so far.
  JpegPrefix Prefix() const { return {bytes_, length_}; }

 private:
  // Makes count bytes from position on available; false when the stream ends
  // first.
  NResult Fetch(std::size_t count, bool* pAvailable);
  NResult FindFrame(bool* pLossless);

  HNStream stream_ = nullptr;
  NByte* bytes_ = nullptr;
  std::size_t length_ = 0;
  std::size_t capacity_ = 0;
  std::size_t position_ = 0;
};

}  // namespace nraster
