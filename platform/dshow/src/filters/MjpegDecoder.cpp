#include "src/filters/MjpegDecoder.h"

#include "src/jpeg/JpegReader.h"

namespace platform::dshow {

namespace {

// A baseline frame needs no more of libjpeg than a few rows of its width;
// a progressive one holds every coefficient of the frame as well, 3 to 6
// bytes a pixel, on top of the converter's output. A frame may hold 48 MB
// of them (a progressive 3840 x 2160 frame at 4:2:2 takes 33 MB), so that
// a frame costs about what a baseline frame of its size costs rather than
// hundreds of megabytes at the converter's largest sizes.
constexpr long kMostFrameMemory = 48L << 20;

JpegOutcome DecodeFrame(JpegReader& reader, std::int64_t width, std::int64_t height, BYTE* bgr, std::int64_t stride) {
  if (!reader.ReadHeader(kMostFrameMemory)) return reader.Outcome();
  if (reader.Width() != width || reader.Height() != height) return JpegOutcome::kWrongSize;
  return reader.ReadRows(bgr + (height - 1) * stride, -stride);
}

}  // namespace

JpegOutcome DecodeMjpegFrame(const BYTE* jpeg, std::int64_t length, std::int64_t width,
                             std::int64_t height, BYTE* bgr, std::int64_t stride, JpegWork* work) {
  JpegReader reader(jpeg, length);
  const JpegOutcome outcome = DecodeFrame(reader, width, height, bgr, stride);
  if (work != nullptr) *work = reader.Work();
  return outcome;
}

}  // namespace platform::dshow
