// The converters of raw frames: YUY2 (always rows top first) and RGB32
// (rows bottom first unless the height is negative), both to bottom-up
// 24-bit RGB, row by row through the SSE2 kernels.
#include <cstdlib>

#include "src/base/FrameSize.h"
#include "src/base/MakeObject.h"
#include "src/filters/RgbConverter.h"
#include "src/filters/kernels/RowKernels.h"

namespace platform::dshow {

namespace {

constexpr CLSID kYuy2ConverterClass = {
    0x3C1E52A1, 0x7D0B, 0x4E6A, {0x9B, 0x41, 0x6E, 0x21, 0x0A, 0x77, 0x5C, 0x01}};
constexpr CLSID kRgb32ConverterClass = {
    0x3C1E52A2, 0x7D0B, 0x4E6A, {0x9B, 0x41, 0x6E, 0x21, 0x0A, 0x77, 0x5C, 0x01}};

using RowKernel = void (*)(const BYTE*, BYTE*, std::size_t);

// Converts each row; `topFirst` input rows go to the output bottom first.
bool ConvertRows(const BYTE* input, std::int64_t length, std::int64_t width, std::int64_t height,
                 bool topFirst, WORD bitsPerPixel, BYTE* bgr, std::int64_t stride, RowKernel kernel) {
  const std::int64_t inputStride = BitmapStride(width, bitsPerPixel);
  if (length < inputStride * height) return false;
  for (std::int64_t row = 0; row < height; ++row) {
    const std::int64_t target = topFirst ? height - 1 - row : row;
    kernel(input + row * inputStride, bgr + target * stride, static_cast<std::size_t>(width));
  }
  return true;
}

class Yuy2Converter final : public RgbConverter {
 public:
  Yuy2Converter() : RgbConverter(L"YUY2 converter", kYuy2ConverterClass, MEDIASUBTYPE_YUY2, 16) {}

  HRESULT CheckInputType(const CMediaType* type) override {
    const HRESULT result = RgbConverter::CheckInputType(type);
    if (FAILED(result)) return result;
    // Pixels come in pairs that share their chroma.
    return VideoInfoOf(*type)->bmiHeader.biWidth % 2 == 0 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  }

 private:
  bool Convert(const BYTE* input, std::int64_t length, const Frame& frame, BYTE* bgr,
               std::int64_t stride) override {
    return ConvertRows(input, length, frame.width, std::llabs(frame.height), true, 16, bgr, stride,
                       &kernels::Yuy2ToBgrRowSse2);
  }
};

class Rgb32Converter final : public RgbConverter {
 public:
  Rgb32Converter() : RgbConverter(L"RGB32 converter", kRgb32ConverterClass, MEDIASUBTYPE_RGB32, 32) {}

 private:
  bool Convert(const BYTE* input, std::int64_t length, const Frame& frame, BYTE* bgr,
               std::int64_t stride) override {
    return ConvertRows(input, length, frame.width, std::llabs(frame.height), frame.height < 0, 32, bgr,
                       stride, &kernels::BgrxToBgrRowSse2);
  }
};

}  // namespace

HRESULT CreateYuy2Converter(IBaseFilter** filter) { return MakeFilter<Yuy2Converter>(filter); }

HRESULT CreateRgb32Converter(IBaseFilter** filter) { return MakeFilter<Rgb32Converter>(filter); }

}  // namespace platform::dshow
