/*
 * Sends the open, the ioctls and the close through the Device table, so a replaced table sees them
 * all.
 */
#include "sources/v4l2/V4l2Node.h"

#include <fcntl.h>

#include <cerrno>

#include "sources/v4l2/DeviceFunctions.h"

namespace platform::dshow::sources::v4l2 {

// O_NONBLOCK makes dequeuing with no frame ready fail with EAGAIN instead of blocking, which
// V4l2Stream's loop relies on.
V4l2Node::V4l2Node(const std::string& path)
    : descriptor_(Device().open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}

V4l2Node::~V4l2Node() {
  if (descriptor_ >= 0) Device().close(descriptor_);
}

int V4l2Node::Ioctl(unsigned long request, void* argument) const {
  for (;;) {
    if (Device().ioctl(descriptor_, request, argument) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

bool IsDeviceLost(int error) { return error == ENODEV || error == EIO; }

}  // namespace platform::dshow::sources::v4l2
