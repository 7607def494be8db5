// One open V4L2 node: its ioctls retried on EINTR, closed with the object.
#pragma once

#include <string>

namespace platform::dshow::sources::v4l2 {

class V4l2Node {
 public:
  explicit V4l2Node(const std::string& path);
  ~V4l2Node();
  V4l2Node(const V4l2Node&) = delete;
  V4l2Node& operator=(const V4l2Node&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }
  // 0, or the errno of the failure.
  int Ioctl(unsigned long request, void* argument) const;

 private:
  int descriptor_;
};

// True for the errors of a device that went away.
bool IsDeviceLost(int error);

}  // namespace platform::dshow::sources::v4l2
