// A scripted V4L2 camera behind the device function table: node 0 a
// capture node ("Fake Camera") with YUYV 640 x 480 and 320 x 240 at 30
// and 15 frames a second, NV12 (which the layer leaves out) and MJPEG
// 1280 x 720 at 30; node 1 a metadata node of the same camera. Frames come
// as soon as a buffer is queued, stamped 1/30 s apart; after `lostAfter`
// frames the node answers ENODEV. Brightness and the white balance
// temperature with its auto control are its controls.
#pragma once

#include <linux/videodev2.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sources/v4l2/DeviceFunctions.h"

// Only one may exist at a time, since the table's plain functions reach it through a single static
// pointer. It has to be made before the code under test opens a device and outlive the last call
// through the table. The constructor sets the pointer before installing the table and the
// destructor undoes the two in reverse, so the installed functions do not meet a null pointer.
class FakeV4l2Device {
 public:
  FakeV4l2Device() {
    Instance() = this;
    platform::dshow::sources::v4l2::SetV4l2DeviceFunctions(&kFunctions);
  }
  ~FakeV4l2Device() {
    platform::dshow::sources::v4l2::SetV4l2DeviceFunctions(nullptr);
    Instance() = nullptr;
  }

  // Counted from the last VIDIOC_STREAMON: with 3, frames 0, 1 and 2 are delivered and the next
  // dequeue fails.
  int lostAfter = 1'000'000;
  // Opens less closes, and below it maps less unmaps: both are back at 0 once the code under test
  // has released everything.
  int openDescriptors = 0;
  int mappedBuffers = 0;
  // A control exists if its id is a key here, so a test can take one away by erasing it, or see
  // what was set by reading its value.
  std::map<std::uint32_t, std::int32_t> controls{
      {V4L2_CID_BRIGHTNESS, 128}, {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 4600}, {V4L2_CID_AUTO_WHITE_BALANCE, 1}};

 private:
  static FakeV4l2Device*& Instance() {
    static FakeV4l2Device* instance = nullptr;
    return instance;
  }

  static int Open(const char* path, int) {
    FakeV4l2Device& self = *Instance();
    std::lock_guard guard(self.lock_);
    const std::string node = path;
    if (node != "/dev/video0" && node != "/dev/video1") {
      errno = ENOENT;
      return -1;
    }
    // Numbers start at 100 and are not reused, so a call on a closed descriptor gets EBADF instead
    // of reaching a node opened later.
    const int descriptor = 100 + self.nextDescriptor_++;
    self.nodes_[descriptor] = node == "/dev/video0" ? 0 : 1;
    ++self.openDescriptors;
    return descriptor;
  }

  static int Close(int descriptor) {
    FakeV4l2Device& self = *Instance();
    std::lock_guard guard(self.lock_);
    self.nodes_.erase(descriptor);
    --self.openDescriptors;
    return 0;
  }

  static void* Map(void*, std::size_t length, int, int, int, off_t offset) {
    FakeV4l2Device& self = *Instance();
    std::lock_guard guard(self.lock_);
    // Undoes the offset VIDIOC_QUERYBUF gave: buffer 2 lies at 2 * 1,843,200 = 3,686,400, which
    // divides back to 2. Only whole buffers can be mapped.
    const std::size_t index = static_cast<std::size_t>(offset) / kBufferBytes;
    if (index >= self.buffers_.size() || length != kBufferBytes) return MAP_FAILED;
    ++self.mappedBuffers;
    // The memory stays owned by buffers_, so Unmap only counts. A new VIDIOC_REQBUFS replaces it,
    // and pointers mapped earlier must not be used after that.
    return self.buffers_[index].data();
  }

  static int Unmap(void*, std::size_t) {
    FakeV4l2Device& self = *Instance();
    std::lock_guard guard(self.lock_);
    --self.mappedBuffers;
    return 0;
  }

  // Answers at once whatever the timeout, and looks at the first descriptor only. A queued buffer
  // counts as a ready frame.
  static int Poll(pollfd* descriptors, nfds_t, int) {
    FakeV4l2Device& self = *Instance();
    std::lock_guard guard(self.lock_);
    descriptors->revents = self.queued_.empty() ? 0 : POLLIN;
    return descriptors->revents != 0 ? 1 : 0;
  }

  // Takes no lock, because Ioctl calls it with lock_ held and a std::mutex cannot be locked twice
  // by one thread.
  static int Fail(int error) {
    errno = error;
    return -1;
  }

  static int Ioctl(int descriptor, unsigned long request, void* argument) {
    FakeV4l2Device& self = *Instance();
    std::lock_guard guard(self.lock_);
    const auto node = self.nodes_.find(descriptor);
    if (node == self.nodes_.end()) return Fail(EBADF);
    const bool capture = node->second == 0;
    switch (request) {
      case VIDIOC_QUERYCAP: {
        auto* caps = static_cast<v4l2_capability*>(argument);
        std::memset(caps, 0, sizeof *caps);
        std::strcpy(reinterpret_cast<char*>(caps->card), "Fake Camera");
        // These describe the whole device and are the same for both nodes; device_caps describes
        // the opened node, so only it tells the metadata node from the capture node.
        caps->capabilities = V4L2_CAP_DEVICE_CAPS | V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE |
                             V4L2_CAP_STREAMING;
        caps->device_caps = capture ? V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING
                                    : V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
        return 0;
      }
      case VIDIOC_ENUM_FMT: {
        auto* description = static_cast<v4l2_fmtdesc*>(argument);
        const std::uint32_t formats[] = {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_NV12, V4L2_PIX_FMT_MJPEG};
        // V4L2 enumerations are read by raising the index until EINVAL, so this ends the list; the
        // sizes and intervals below end the same way.
        if (description->index >= 3) return Fail(EINVAL);
        description->pixelformat = formats[description->index];
        return 0;
      }
      case VIDIOC_ENUM_FRAMESIZES: {
        auto* size = static_cast<v4l2_frmsizeenum*>(argument);
        const bool yuyv = size->pixel_format == V4L2_PIX_FMT_YUYV;
        if (size->index >= (yuyv ? 2u : 1u)) return Fail(EINVAL);
        size->type = V4L2_FRMSIZE_TYPE_DISCRETE;
        size->discrete = yuyv ? (size->index == 0 ? v4l2_frmsize_discrete{640, 480}
                                                  : v4l2_frmsize_discrete{320, 240})
                              : v4l2_frmsize_discrete{1280, 720};
        return 0;
      }
      case VIDIOC_ENUM_FRAMEINTERVALS: {
        auto* interval = static_cast<v4l2_frmivalenum*>(argument);
        const bool yuyv = interval->pixel_format == V4L2_PIX_FMT_YUYV;
        if (interval->index >= (yuyv ? 2u : 1u)) return Fail(EINVAL);
        interval->type = V4L2_FRMIVAL_TYPE_DISCRETE;
        // An interval is seconds per frame, so 30 frames a second is 1/30.
        interval->discrete = {1, interval->index == 0 ? 30u : 15u};
        return 0;
      }
      case VIDIOC_S_FMT:
      case VIDIOC_S_PARM:
      case VIDIOC_STREAMOFF: return 0;
      case VIDIOC_REQBUFS: {
        auto* request = static_cast<v4l2_requestbuffers*>(argument);
        // Grants exactly the number asked for; a count of 0 frees all the buffers. The queue is
        // emptied too, as its indexes refer to the old ones.
        self.buffers_.assign(request->count, std::vector<BYTE>(kBufferBytes));
        self.queued_.clear();
        return 0;
      }
      case VIDIOC_QUERYBUF: {
        auto* buffer = static_cast<v4l2_buffer*>(argument);
        if (buffer->index >= self.buffers_.size()) return Fail(EINVAL);
        buffer->length = kBufferBytes;
        buffer->m.offset = buffer->index * kBufferBytes;
        return 0;
      }
      case VIDIOC_QBUF:
        self.queued_.push_back(static_cast<v4l2_buffer*>(argument)->index);
        return 0;
      // The queue is kept, since buffers may be queued before streaming starts. Restarting the
      // count also restarts the timestamps and the frames left before the loss.
      case VIDIOC_STREAMON: self.frame_ = 0; return 0;
      case VIDIOC_DQBUF: {
        // Tested before the queue, so a lost device reports ENODEV even when no buffer is waiting.
        if (self.frame_ >= self.lostAfter) return Fail(ENODEV);
        if (self.queued_.empty()) return Fail(EAGAIN);
        auto* buffer = static_cast<v4l2_buffer*>(argument);
        buffer->index = self.queued_.front();
        self.queued_.pop_front();
        // The fill tells frames apart: 16 for frame 0, 215 for frame 199, then 16 again.
        std::memset(self.buffers_[buffer->index].data(), 16 + self.frame_ % 200, kBufferBytes);
        buffer->bytesused = 640 * 480 * 2;
        const std::int64_t microseconds = 5'000'000 + self.frame_ * 1'000'000 / 30;
        buffer->timestamp = {microseconds / 1'000'000, microseconds % 1'000'000};
        ++self.frame_;
        return 0;
      }
      case VIDIOC_QUERYCTRL: {
        auto* query = static_cast<v4l2_queryctrl*>(argument);
        if (!self.controls.contains(query->id)) return Fail(EINVAL);
        const bool temperature = query->id == V4L2_CID_WHITE_BALANCE_TEMPERATURE;
        query->minimum = temperature ? 2800 : 0;
        query->maximum = temperature ? 6500 : 255;
        query->step = 1;
        query->default_value = temperature ? 4600 : 128;
        query->flags = 0;
        return 0;
      }
      case VIDIOC_G_CTRL: {
        auto* control = static_cast<v4l2_control*>(argument);
        if (!self.controls.contains(control->id)) return Fail(EINVAL);
        control->value = self.controls[control->id];
        return 0;
      }
      case VIDIOC_S_CTRL: {
        auto* control = static_cast<v4l2_control*>(argument);
        if (!self.controls.contains(control->id)) return Fail(EINVAL);
        self.controls[control->id] = control->value;
        return 0;
      }
      default: return Fail(ENOTTY);
    }
  }

  // 1,843,200 bytes, room for two bytes a pixel at the largest size listed; the 614,400 bytes
  // reported for each frame fit well within it.
  static constexpr std::size_t kBufferBytes = 1280 * 720 * 2;
  // The entries are matched by position, so their order has to follow that of the fields in
  // DeviceFunctions.
  static constexpr platform::dshow::sources::v4l2::DeviceFunctions kFunctions = {
      &Open, &Ioctl, &Map, &Unmap, &Poll, &Close};

  // Guards the state below and the public counters and controls whenever a table function runs.
  std::mutex lock_;
  int nextDescriptor_ = 0;
  std::map<int, int> nodes_;
  std::vector<std::vector<BYTE>> buffers_;
  // Indexes into buffers_, filled in the order they were queued.
  std::deque<std::uint32_t> queued_;
  int frame_ = 0;
};
