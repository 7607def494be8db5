// Writing WSQ images: the save check, and the encoding of the image's 8-bit
// gray version.
#include <algorithm>
#include <cmath>

#include "NMemory.h"
#include "formats/ImageInLayout.h"
#include "formats/wsq/WsqCodec.h"
#include "formats/wsq/WsqEncoder.h"

namespace nraster {

namespace {

// The resolution the comment records: the horizontal one rounded half up,
// none when it is not above 0 or beyond 2^31.
int FileResolutionOf(float pixelsPerInch) {
  // Adjacent floats just below 2^31 lie 128 apart, so 2147483520 is the largest one an int can
  // hold. Converting 2^31 itself to int would be undefined.
  constexpr float kMaxResolution = 2147483648.0f;
  constexpr float kLargestFloatBelow2To31 = 2147483520.0f;
  // The negated test also sends a NaN resolution to kWsqNoResolution.
  if (!(pixelsPerInch > 0 && pixelsPerInch <= kMaxResolution)) return kWsqNoResolution;
  // 500.5 becomes 501.0 and gives 501, while 500.4 becomes 500.9 and truncates to 500. A positive
  // value below one half gives 0.
  return static_cast<int>(std::min(pixelsPerInch + 0.5f, kLargestFloatBelow2To31));
}

}  // namespace

// A refusal is reported through the result and leaves *pCanSave untouched; it is written, as
// NTrue, once every test has passed.
NResult WsqCheckCanSave(HNImage hImage, const WsqSaveOptions& options, NBool* pCanSave) {
  if (hImage == nullptr || pCanSave == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  // The frame header holds each side in 16 bits.
  N_CHECK(CheckImageFitsWriter(hImage, kWsqMaxDimension));
  const NImage& image = ImageOf(hImage);
  // The encoder is given a single resolution, so an image whose two differ is refused.
  if (image.horzResolution != image.vertResolution) return nbase::Fail(N_E_NOT_SUPPORTED);
  // The first test refuses zero, negative and NaN rates, the second an infinite one.
  if (!(options.bitRate > 0) || !std::isfinite(options.bitRate)) {
    return nbase::Fail(N_E_ARGUMENT);
  }
  *pCanSave = NTrue;
  return N_OK;
}

NResult WsqValidateForSave(HNImage hImage, const WsqSaveOptions& options) {
  if (hImage == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  NBool canSave = NFalse;
  N_CHECK(WsqCheckCanSave(hImage, options, &canSave));
  if (!canSave) return nbase::Fail(N_E_ARGUMENT);
  return N_OK;
}

// On success the caller owns *ppBuffer and must release it with NFree, as WsqWriteImage does. On
// failure neither output is written.
NResult WsqEncodeToBuffer(HNImage hImage, const WsqSaveOptions& options, void** ppBuffer,
                          NSizeType* pLength) {
  const NImage& source = ImageOf(hImage);
  ScopedObject copy;
  const NImage* gray = nullptr;
  // Asking for a stride equal to the width makes the gray rows adjacent, which matters because
  // WsqEncodeToMemory is told no stride.
  N_CHECK(ImageInLayout(hImage, NPF_GRAY8, source.width, copy, &gray));
  NByte* encoded = nullptr;
  NSizeType length = 0;
  if (WsqEncodeToMemory(&encoded, &length, options.bitRate,
                        static_cast<const NByte*>(gray->planes[0]), static_cast<int>(gray->width),
                        static_cast<int>(gray->height),
                        FileResolutionOf(source.horzResolution)) != CoderStatus::kOk) {
    return nbase::Fail(N_E_FAILED);
  }
  *ppBuffer = encoded;
  *pLength = length;
  return N_OK;
}

NResult WsqWriteImage(HNImage hImage, const WsqSaveOptions& options, HNStream hStream) {
  void* encoded = nullptr;
  NSizeType length = 0;
  N_CHECK(WsqEncodeToBuffer(hImage, options, &encoded, &length));
  // The result is kept rather than checked at once, so that the buffer is freed whether or not the
  // write succeeded.
  const NResult written = NStreamWrite(hStream, encoded, length);
  NFree(encoded);
  N_CHECK(written);
  return N_OK;
}

const ImageWriter<WsqSaveOptions> kWsqWriter = {WsqCheckCanSave, WsqWriteImage};

}  // namespace nraster
