#include "frames/FrameConversion.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "NImage.h"
#include "NMemory.h"
#include "frames/RgbRows.h"

namespace capture {
namespace {

// The widest 24-bit row whose stride (3 x width + 3, low two bits cleared)
// still fits the descriptor's 16 bits.
constexpr std::uint32_t kMaxWidth = 21844;

float PixelsPerInch(std::uint32_t pixelsPerMetre) {
  return static_cast<float>(static_cast<double>(pixelsPerMetre) * 0.0254);
}

// Destination rows from the top; the source's bottom row comes first when
// it is stored bottom-up.
void ConvertRows(const FrameFormat& format, const std::uint8_t* source, std::uint8_t* destination,
                 SwapRowKernel swapRow) {
  const std::size_t stride = format.stride;
  for (std::size_t row = 0; row < format.height; ++row) {
    const std::size_t sourceRow = format.bottomUp != 0 ? format.height - 1 - row : row;
    swapRow(source + sourceRow * stride, destination + row * stride, stride);
  }
}

}  // namespace

bool ConvertFrame(IFrameImageData& destination, IFrameImageData& source, SwapRowKernel swapRow) {
  const std::int32_t formatCount = source.GetFormatCount();
  const FrameFormat* described = source.GetFormat(0);
  const std::int32_t dataSize = source.GetDataSize();
  if (described == nullptr || formatCount < 0 || formatCount > kMaxFrameFormats || dataSize < 0) {
    return true;
  }
  const FrameFormat format = *described;
  if (format.width == 0 || format.height == 0 || format.width > kMaxWidth) return true;

  const std::uint64_t pixelBytes = std::uint64_t{format.width} * format.height * 4;
  // The larger of the two, so that a raw copy of more bytes than the pixels
  // need cannot overrun the buffer.
  const std::uint64_t bufferBytes = std::max<std::uint64_t>(pixelBytes, std::uint64_t(dataSize));
  if (bufferBytes > std::numeric_limits<NSizeType>::max()) return true;

  destination.CopyFrom(source);
  destination.SetData(nullptr);
  void* buffer = nullptr;
  if (NFailed(NAlloc(static_cast<NSizeType>(bufferBytes), &buffer))) return true;
  destination.SetData(buffer);
  destination.SetOwnsData(true);

  const auto* sourceBytes = static_cast<const std::uint8_t*>(source.GetData());
  const bool oneDib =
      formatCount == 1 && std::uint64_t{format.stride} * format.height == std::uint64_t(dataSize);
  if (!oneDib) {
    if (dataSize > 0) std::memcpy(buffer, sourceBytes, static_cast<std::size_t>(dataSize));
    return false;
  }
  if (format.stride < 3u * format.width) return true;

  ConvertRows(format, sourceBytes, static_cast<std::uint8_t*>(buffer), swapRow);
  HNImage image = nullptr;
  if (NFailed(NImageCreateWrapper(NPF_RGB24, format.width, format.height, format.stride,
                                  PixelsPerInch(format.horzPixelsPerMetre),
                                  PixelsPerInch(format.vertPixelsPerMetre), buffer, NFalse,
                                  &image))) {
    return true;
  }
  destination.SetImage(image);
  return false;
}

bool ProcessGrabbedFrame(IFrameImageData& destination, IFrameImageData& source) {
  return ConvertFrame(destination, source, SwapRedBlueRowSse2);
}

}  // namespace capture
