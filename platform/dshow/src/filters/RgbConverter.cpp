/*
 * Carries what the converters share and leaves the pixels to the subclass's Convert.
 * CheckInputType admits one subtype within size limits; once the input pin has its type,
 * GetMediaType derives the single output type from it, CheckTransform accepts nothing else, and
 * DecideBufferSize takes the buffer size from the agreed output. Transform reads the input pin's
 * type again for each sample and calls Convert.
 */
#include "src/filters/RgbConverter.h"

#include <algorithm>
#include <cstdlib>

#include "platform/FaultSeams.h"
#include "src/base/FrameSize.h"

namespace platform::dshow {

RgbConverter::RgbConverter(LPCWSTR name, REFCLSID classId, const GUID& subtype, WORD bitsPerPixel)
    : CTransformFilter(name, nullptr, classId), subtype_(subtype), bitsPerPixel_(bitsPerPixel) {}

HRESULT RgbConverter::CheckInputType(const CMediaType* type) {
  const VIDEOINFOHEADER* info = VideoInfoOf(*type);
  if (type->majortype != MEDIATYPE_Video || type->subtype != subtype_ || info == nullptr) {
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // The 64-bit llabs gives even the lowest 32-bit height a magnitude, so the range check below can
  // refuse it; a negative height within the limit passes.
  const std::int64_t height = std::llabs(header.biHeight);
  if (header.biWidth <= 0 || header.biWidth > kMaxFrameSide || height == 0 ||
      height > kMaxFrameSide || header.biBitCount != bitsPerPixel_) {
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  return S_OK;
}

HRESULT RgbConverter::GetMediaType(int position, CMediaType* type) {
  if (position < 0) return E_INVALIDARG;
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  const VIDEOINFOHEADER* in = VideoInfoOf(m_pInput->CurrentMediaType());
  if (in == nullptr) return E_UNEXPECTED;
  type->InitMediaType();
  type->SetType(&MEDIATYPE_Video);
  type->SetSubtype(&MEDIASUBTYPE_RGB24);
  type->SetFormatType(&FORMAT_VideoInfo);
  auto* out = reinterpret_cast<VIDEOINFOHEADER*>(type->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
  if (out == nullptr) return E_OUTOFMEMORY;
  const LONG width = in->bmiHeader.biWidth;
  const LONG height = static_cast<LONG>(std::labs(in->bmiHeader.biHeight));
  out->AvgTimePerFrame = in->AvgTimePerFrame;
  out->rcSource = out->rcTarget = {0, 0, width, height};
  BITMAPINFOHEADER& header = out->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // The height is positive whatever the input's sign, which declares the rows bottom-up; Convert
  // gets the signed height and does any flip.
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // For 640 x 480 this is 1920 * 480 = 921600 bytes; the side limit in CheckInputType keeps the
  // product within a DWORD.
  header.biSizeImage = static_cast<DWORD>(BitmapStride(width, 24) * height);
  type->SetSampleSize(header.biSizeImage);
  type->SetTemporalCompression(FALSE);
  return S_OK;
}

// The output is the one type GetMediaType offers for the input.
HRESULT RgbConverter::CheckTransform(const CMediaType*, const CMediaType* out) {
  CMediaType offered;
  if (GetMediaType(0, &offered) != S_OK) return E_UNEXPECTED;
  return offered == *out ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT RgbConverter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  const VIDEOINFOHEADER* out = VideoInfoOf(m_pOutput->CurrentMediaType());
  if (out == nullptr) return E_UNEXPECTED;
  request->cBuffers = std::max<LONG>(request->cBuffers, 2);
  request->cbBuffer = static_cast<LONG>(out->bmiHeader.biSizeImage);
  ALLOCATOR_PROPERTIES actual{};
  const HRESULT result = allocator->SetProperties(request, &actual);
  if (FAILED(result)) return result;
  // An allocator may succeed and still grant less than was asked, and a smaller buffer could not
  // hold a frame.
  return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

HRESULT RgbConverter::Transform(IMediaSample* in, IMediaSample* out) {
  const VIDEOINFOHEADER* info = VideoInfoOf(m_pInput->CurrentMediaType());
  BYTE* input = nullptr;
  BYTE* output = nullptr;
  if (info == nullptr || FAILED(in->GetPointer(&input)) || FAILED(out->GetPointer(&output))) {
    return E_UNEXPECTED;
  }
  const Frame frame{info->bmiHeader.biWidth, info->bmiHeader.biHeight};
  const std::int64_t stride = BitmapStride(frame.width, 24);
  // Convert is not told the output's size, so the room for all rows is checked before it writes.
  if (out->GetSize() < stride * std::llabs(frame.height)) return E_UNEXPECTED;
  if (!Convert(input, in->GetActualDataLength(), frame, output, stride)) {
    platform::FaultSeamPass(platform::FaultSeam::kCaptureFrameDropped);
    // S_FALSE makes CTransformFilter skip delivery of this sample, where a failure code would go
    // back upstream.
    return S_FALSE;
  }
  out->SetActualDataLength(static_cast<LONG>(stride * std::llabs(frame.height)));
  return S_OK;
}

}  // namespace platform::dshow
