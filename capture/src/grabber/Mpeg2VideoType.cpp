/*
 * Fills in a DirectShow media type for MPEG-2 video at the fixed transport size, with a format
 * block it allocates and zeroes. The old contents of the type are overwritten without being freed,
 * so the caller passes one that owns no block.
 */
#include "grabber/Mpeg2VideoType.h"

#include <cstddef>
#include <cstring>

#include "platform/Uuids.h"

namespace capture::grabber {
namespace {

constexpr ULONG kSequenceHeaderBytes = 86;
// The sequence header starts at dwSequenceHeader.
constexpr ULONG kMpeg2FormatBytes =
    offsetof(MPEG2VIDEOINFO, dwSequenceHeader) + kSequenceHeaderBytes;

}  // namespace

bool MakeMpeg2VideoType(AM_MEDIA_TYPE& type) {
  type = AM_MEDIA_TYPE{};
  type.majortype = MEDIATYPE_Video;
  type.subtype = MEDIASUBTYPE_MPEG2_VIDEO;
  type.bFixedSizeSamples = TRUE;
  type.formattype = FORMAT_MPEG2Video;
  type.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(kMpeg2FormatBytes));
  if (type.pbFormat == nullptr) return false;
  // Set only after the allocation succeeded, so that a false return leaves cbFormat at 0 beside a
  // null pbFormat.
  type.cbFormat = kMpeg2FormatBytes;
  std::memset(type.pbFormat, 0, kMpeg2FormatBytes);
  auto* info = reinterpret_cast<MPEG2VIDEOINFO*>(type.pbFormat);
  // The rectangles are kept as the device family declares them, top and
  // bottom swapped.
  info->hdr.rcSource = RECT{0, kTransportHeight, kTransportWidth, 0};
  info->hdr.rcTarget = info->hdr.rcSource;
  info->hdr.dwBitRate = 4'000'000;
  // 10,000,000 / 333,667 gives about 29.97 frames per second.
  info->hdr.AvgTimePerFrame = 333'667;
  info->hdr.dwPictAspectRatioX = 4;
  info->hdr.dwPictAspectRatioY = 3;
  info->hdr.bmiHeader.biSize = 40;
  info->hdr.bmiHeader.biWidth = kTransportWidth;
  info->hdr.bmiHeader.biHeight = kTransportHeight;
  info->cbSequenceHeader = kSequenceHeaderBytes;
  info->dwProfile = 2;
  info->dwLevel = 3;
  return true;
}

}  // namespace capture::grabber
