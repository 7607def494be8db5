/*
 * Moves frames from the driver's mapped buffers into the caller's. Start has to succeed first: it
 * fixes the format, maps and queues the buffers and turns streaming on. NextFrame then takes a
 * filled buffer, copies it out and queues it again, so the same few buffers circulate until the
 * destructor stops the stream. Interrupt only sets an atomic flag, which NextFrame sees after at
 * most about one poll time-out.
 */
#include "sources/v4l2/V4l2Stream.h"

#include <linux/videodev2.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "sources/v4l2/DeviceFunctions.h"

namespace platform::dshow::sources::v4l2 {

namespace {

constexpr std::uint32_t kBuffers = 4;
// How long one poll waits before it looks for a stop again.
constexpr int kPollMilliseconds = 100;

}  // namespace

V4l2Stream::V4l2Stream(std::unique_ptr<V4l2Node> node, const CaptureFormat& format, bool swapRedBlue)
    : node_(std::move(node)), format_(format), swapRedBlue_(swapRedBlue) {}

// Streaming stops before the buffers are unmapped. The node closes last, as members are destroyed
// after this body has run.
V4l2Stream::~V4l2Stream() {
  if (streaming_) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    node_->Ioctl(VIDIOC_STREAMOFF, &type);
  }
  for (const Mapping& mapping : mappings_) Device().munmap(mapping.address, mapping.length);
}

HRESULT V4l2Stream::Start(std::uint32_t pixelFormat) {
  v4l2_format chosen{};
  chosen.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  chosen.fmt.pix.width = static_cast<std::uint32_t>(format_.width);
  chosen.fmt.pix.height = static_cast<std::uint32_t>(format_.height);
  chosen.fmt.pix.pixelformat = pixelFormat;
  chosen.fmt.pix.field = V4L2_FIELD_NONE;
  // A driver may accept the call yet change the request, for example answering 1280x720 with
  // 640x480, so the returned values are compared too.
  if (node_->Ioctl(VIDIOC_S_FMT, &chosen) != 0 || chosen.fmt.pix.pixelformat != pixelFormat ||
      static_cast<LONG>(chosen.fmt.pix.width) != format_.width ||
      static_cast<LONG>(chosen.fmt.pix.height) != format_.height) {
    return VFW_E_INVALIDMEDIATYPE;
  }
  v4l2_streamparm parameters{};
  parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // The interval is a fraction in thousandths: 29.97 frames a second becomes 1000/29970.
  parameters.parm.capture.timeperframe = {1000, static_cast<std::uint32_t>(std::lround(format_.rate * 1000))};
  node_->Ioctl(VIDIOC_S_PARM, &parameters);  // a node without rates streams at its own

  v4l2_requestbuffers request{};
  request.count = kBuffers;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (node_->Ioctl(VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return E_FAIL;
  // The driver may grant a different number of buffers than requested, so its count is used.
  for (std::uint32_t index = 0; index < request.count; ++index) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = index;
    if (node_->Ioctl(VIDIOC_QUERYBUF, &buffer) != 0) return E_FAIL;
    void* address = Device().mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED,
                                  node_->Descriptor(), buffer.m.offset);
    if (address == MAP_FAILED) return E_OUTOFMEMORY;
    // Recorded before queuing, so the destructor unmaps it even if queuing fails. The position in
    // the list equals the driver's buffer index, which NextFrame relies on.
    mappings_.push_back({address, buffer.length});
    if (node_->Ioctl(VIDIOC_QBUF, &buffer) != 0) return E_FAIL;
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (node_->Ioctl(VIDIOC_STREAMON, &type) != 0) return E_FAIL;
  streaming_ = true;
  return S_OK;
}

FrameStatus V4l2Stream::NextFrame(std::span<BYTE> out, LONG& length, REFERENCE_TIME& time) {
  length = 0;
  for (;;) {
    if (stopping_) return FrameStatus::kStopped;
    pollfd waiting{node_->Descriptor(), POLLIN, 0};
    const int ready = Device().poll(&waiting, 1, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) return FrameStatus::kLost;
    // A time-out or an interrupted poll goes round again to the stop check.
    if (ready <= 0) continue;
    if ((waiting.revents & (POLLERR | POLLHUP)) != 0) return FrameStatus::kLost;

    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (const int error = node_->Ioctl(VIDIOC_DQBUF, &buffer); error != 0) {
      if (IsDeviceLost(error)) return FrameStatus::kLost;
      continue;  // EAGAIN: nothing yet
    }
    if (buffer.index >= mappings_.size()) return FrameStatus::kLost;
    const Mapping& mapping = mappings_[buffer.index];
    // The smallest of the three sizes bounds the copy, so a frame larger than the caller's buffer
    // is cut short.
    const std::size_t used = std::min<std::size_t>({buffer.bytesused, mapping.length, out.size()});
    const BYTE* frame = static_cast<const BYTE*>(mapping.address);
    if (swapRedBlue_) {
      // Exchanges the outer bytes of each pixel: 10 20 30 becomes 30 20 10.
      for (std::size_t at = 0; at + 2 < used; at += 3) {
        out[at] = frame[at + 2];
        out[at + 1] = frame[at + 1];
        out[at + 2] = frame[at];
      }
    } else {
      std::memcpy(out.data(), frame, used);
    }
    const std::int64_t stamp = std::int64_t{buffer.timestamp.tv_sec} * 1'000'000 + buffer.timestamp.tv_usec;
    if (firstStamp_ < 0) firstStamp_ = stamp;
    // Microseconds become 100 ns units counted from the first frame: that one gets 0, and one
    // stamped 40,000 microseconds later gets 400,000.
    time = (stamp - firstStamp_) * 10;
    length = static_cast<LONG>(used);
    // Queued again only after the copy, since the driver may overwrite a queued buffer at once.
    if (const int error = node_->Ioctl(VIDIOC_QBUF, &buffer); IsDeviceLost(error)) {
      return FrameStatus::kLost;
    }
    return FrameStatus::kFrame;
  }
}

}  // namespace platform::dshow::sources::v4l2
