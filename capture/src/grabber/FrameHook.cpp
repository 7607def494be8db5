// Where every 24-bit frame leaves the graph: described in a record on the
// streaming thread's stack and handed to the grabber's sink.
#include <algorithm>
#include <cstdlib>

#include "frames/FrameImageData.h"
#include "grabber/VideoGrabber2.h"
#include "platform/WinTime.h"

namespace capture::grabber {

void VideoGrabber2::OnProxySample(const proxy::ProxySample* sample, LONG_PTR hookData) {
  auto* grabber = reinterpret_cast<VideoGrabber2*>(hookData);
  if (grabber == nullptr || sample->format == nullptr ||
      sample->format->bmiHeader.biBitCount != 24 || grabber->sink_ == nullptr) {
    return;
  }
  const BITMAPINFOHEADER& header = sample->format->bmiHeader;
  FrameImageData frame;
  LARGE_INTEGER now{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  frame.SetTimestamp(now.QuadPart);
  frame.SetFrequency(frequency.QuadPart);
  frame.SetSourceId(grabber->sourceId_);
  frame.SetData(const_cast<BYTE*>(sample->buffer));

  FrameFormat format;
  const std::int64_t width = std::llabs(header.biWidth);
  const std::int64_t height = std::llabs(header.biHeight);
  const std::int64_t stride = (3 * width + 3) & ~std::int64_t{3};
  format.width = static_cast<std::uint16_t>(width);
  format.height = static_cast<std::uint16_t>(height);
  format.stride = static_cast<std::uint16_t>(stride);
  format.rowPadding = static_cast<std::uint16_t>(stride - 3 * width);
  format.bitsPerPixel = 24;
  format.constantOne = 1;
  format.planes = static_cast<std::uint8_t>(header.biPlanes);
  format.bottomUp = header.biHeight > 0 ? 1 : 0;
  format.imageSize = static_cast<std::uint32_t>(stride * height);
  format.horzPixelsPerMetre = static_cast<std::uint32_t>(header.biXPelsPerMeter);
  format.vertPixelsPerMetre = static_cast<std::uint32_t>(header.biYPelsPerMeter);
  frame.SetFormatCount(1);
  frame.SetFormat(format, 0);
  // A sample shorter than its format is described by what it holds, so
  // that nothing downstream reads past it.
  const std::int64_t held = std::max<std::int64_t>(sample->length, 0);
  frame.SetDataSize(static_cast<std::int32_t>(std::min<std::int64_t>(held, format.imageSize)));
  frame.SetOwnsData(false);
  grabber->sink_->OnFrame(&frame);
}

}  // namespace capture::grabber
