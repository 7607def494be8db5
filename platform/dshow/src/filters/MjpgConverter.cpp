// The motion-JPEG converter: each sample is one JPEG frame.
#include <cstdlib>

#include "src/base/MakeObject.h"
#include "src/filters/MjpegDecoder.h"
#include "src/filters/RgbConverter.h"

namespace platform::dshow {

namespace {

constexpr CLSID kMjpgConverterClass = {
    0x3C1E52A3, 0x7D0B, 0x4E6A, {0x9B, 0x41, 0x6E, 0x21, 0x0A, 0x77, 0x5C, 0x01}};

class MjpgConverter final : public RgbConverter {
 public:
  MjpgConverter() : RgbConverter(L"MJPG converter", kMjpgConverterClass, MEDIASUBTYPE_MJPG, 24) {}

 private:
  bool Convert(const BYTE* input, std::int64_t length, const Frame& frame, BYTE* bgr,
               std::int64_t stride) override {
    // The decoder compares the height with the one in the JPEG header, which has no sign, so a
    // frame height of -480 must be passed as 480. Every outcome but kDecoded becomes false, and
    // `bgr` may by then be partly written.
    return DecodeMjpegFrame(input, length, frame.width, std::llabs(frame.height), bgr, stride) ==
           JpegOutcome::kDecoded;
  }
};

}  // namespace

HRESULT CreateMjpgConverter(IBaseFilter** filter) {
  return MakeFilter<MjpgConverter>(filter);
}

}  // namespace platform::dshow
