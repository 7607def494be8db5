// The converters that the graph puts in front of a filter that takes only
// 24-bit RGB: one subtype in, bottom-up 24-bit RGB of the same size out.
#pragma once

#include <cstdint>

#include "platform/StreamBase.h"

namespace platform::dshow {

class RgbConverter : public CTransformFilter {
 public:
  HRESULT CheckInputType(const CMediaType* type) override;
  HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
  HRESULT GetMediaType(int position, CMediaType* type) override;
  HRESULT Transform(IMediaSample* in, IMediaSample* out) override;

 protected:
  struct Frame {
    std::int64_t width;
    std::int64_t height;  // with its sign: negative for rows top first
  };
  RgbConverter(LPCWSTR name, REFCLSID classId, const GUID& subtype, WORD bitsPerPixel);

  // Fills `bgr` (bottom-up rows of the output stride) from `length` bytes
  // of input; false drops the frame.
  virtual bool Convert(const BYTE* input, std::int64_t length, const Frame& frame, BYTE* bgr,
                       std::int64_t stride) = 0;

 private:
  const GUID& subtype_;
  WORD bitsPerPixel_;
};

// Makers of the three converters, in the order the graph tries them.
HRESULT CreateYuy2Converter(IBaseFilter** filter);
HRESULT CreateRgb32Converter(IBaseFilter** filter);
HRESULT CreateMjpgConverter(IBaseFilter** filter);

// The largest frame side the layer takes, so that a format block cannot
// ask for more than a few frames' worth of memory.
inline constexpr std::int64_t kMaxFrameSide = 8192;

}  // namespace platform::dshow
