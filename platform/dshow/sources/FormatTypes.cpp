/*
 * Turns capture formats into media types and finds the format a media type stands for. LayoutOf is
 * the one table of subtype, bit depth, compression and row order; the functions here all read it,
 * so a type made by MediaTypeOf is recognised again by FormatIndexOf. Nothing here keeps state.
 */
#include "sources/FormatTypes.h"

#include <cmath>

#include "src/base/FrameSize.h"

namespace platform::dshow::sources {

namespace {

struct Layout {
  const GUID* subtype;
  WORD bits;
  DWORD compression;
  bool topFirst;  // stored with a negative height
};

// Both RGB24 kinds share one GUID and differ only in topFirst. A new Subtype needs its case here,
// or it falls to the GUID_NULL entry at the end.
Layout LayoutOf(Subtype subtype) {
  switch (subtype) {
    case Subtype::kRgb24: return {&MEDIASUBTYPE_RGB24, 24, BI_RGB, false};
    case Subtype::kRgb24TopDown: return {&MEDIASUBTYPE_RGB24, 24, BI_RGB, true};
    case Subtype::kRgb32: return {&MEDIASUBTYPE_RGB32, 32, BI_RGB, false};
    case Subtype::kYuy2: return {&MEDIASUBTYPE_YUY2, 16, MakeFourCC('Y', 'U', 'Y', '2'), false};
    case Subtype::kMjpg: return {&MEDIASUBTYPE_MJPG, 24, MakeFourCC('M', 'J', 'P', 'G'), false};
    case Subtype::kMpeg2Transport: return {&MEDIASUBTYPE_MPEG2_TRANSPORT, 0, 0, false};
  }
  return {&GUID_NULL, 0, 0, false};
}

}  // namespace

LONG MaxFrameBytes(const CaptureFormat& format) {
  const Layout layout = LayoutOf(format.subtype);
  const std::int64_t raw = BitmapStride(format.width, layout.bits) * format.height;
  // A JPEG of a frame stays below its raw bytes plus its headers.
  if (format.subtype == Subtype::kMjpg) return static_cast<LONG>(raw + 65536);
  // A transport stream has 0 bits a pixel and so 0 raw bytes; the floor of 188 * 64 = 12032 bytes
  // then sets its buffer size.
  return static_cast<LONG>(std::max<std::int64_t>(raw, 188 * 64));
}

CMediaType MediaTypeOf(const CaptureFormat& format) {
  const Layout layout = LayoutOf(format.subtype);
  CMediaType type;
  // A transport stream is typed as a byte stream without a format block, so its width, height and
  // rate do not travel with the type.
  if (format.subtype == Subtype::kMpeg2Transport) {
    type.SetType(&MEDIATYPE_Stream);
    type.SetSubtype(layout.subtype);
    type.SetVariableSize();
    return type;
  }
  type.SetType(&MEDIATYPE_Video);
  type.SetSubtype(layout.subtype);
  type.SetFormatType(&FORMAT_VideoInfo);
  auto* info = reinterpret_cast<VIDEOINFOHEADER*>(type.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
  if (info == nullptr) return CMediaType();
  info->rcSource = info->rcTarget = {0, 0, format.width, format.height};
  // Rounded to whole 100 ns units: 30 frames a second gives 333333.
  info->AvgTimePerFrame = std::llround(kUnitsPerSecond / format.rate);
  BITMAPINFOHEADER& header = info->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = format.width;
  // A negative height is how a bitmap header says that the top row comes first.
  header.biHeight = layout.topFirst ? -format.height : format.height;
  header.biPlanes = 1;
  header.biBitCount = layout.bits;
  header.biCompression = layout.compression;
  header.biSizeImage = static_cast<DWORD>(BitmapStride(format.width, layout.bits) * format.height);
  // Capped while still a double, since a larger value would not fit a DWORD: RGB32 at 8192x8192
  // and 30 frames a second would need about 64 billion bits.
  info->dwBitRate = static_cast<DWORD>(std::min<double>(header.biSizeImage * 8.0 * format.rate, 4e9));
  // JPEG frames vary in length, and each one decodes without its neighbours.
  if (format.subtype == Subtype::kMjpg) {
    type.SetVariableSize();
    type.SetTemporalCompression(FALSE);
  } else {
    type.SetSampleSize(header.biSizeImage);
  }
  return type;
}

std::optional<std::size_t> FormatIndexOf(const AM_MEDIA_TYPE& type,
                                         std::span<const CaptureFormat> formats) {
  const VIDEOINFOHEADER* info = VideoInfoOf(type);
  for (std::size_t index = 0; index < formats.size(); ++index) {
    const CaptureFormat& format = formats[index];
    const Layout layout = LayoutOf(format.subtype);
    if (type.subtype != *layout.subtype) continue;
    if (format.subtype == Subtype::kMpeg2Transport) return index;
    // Without a video header the size is unknown, so no format can be picked.
    if (info == nullptr) return std::nullopt;
    const LONG height = layout.topFirst ? -format.height : format.height;
    // The first match wins: of two formats that differ only in rate, the earlier one is returned.
    if (info->bmiHeader.biWidth == format.width && info->bmiHeader.biHeight == height) return index;
  }
  return std::nullopt;
}

}  // namespace platform::dshow::sources
