/*
 * Decodes a JPEG stream by probing its frame first and then handing the stream, together with the
 * prefix the probe holds, to the lossless or the libjpeg-turbo decoder.
 */
#include "formats/jpeg/JpegCodec.h"
#include "formats/jpeg/JpegFrameProbe.h"
#include "formats/jpeg/JpegGlue.h"

namespace nraster {

NResult JpegReadImage(HNStream hStream, HNImage* pHImage) {
  if (hStream == nullptr || pHImage == nullptr) return nbase::Fail(N_E_ARGUMENT_NULL);
  DecodeBudget file;
  N_CHECK(DecodeBudget::OfStream(hStream, file));
  JpegFrameProbe probe;
  bool lossless = false;
  N_CHECK(probe.Run(hStream, &lossless));
  // Both decoders share one signature, so a single call serves either.
  const auto decode = lossless ? jpeg_lossless::DecodeJpeg : jpeg_turbo::DecodeJpeg;
  N_CHECK(decode(hStream, probe.Prefix(), lossless, file, pHImage));
  return N_OK;
}

}  // namespace nraster
