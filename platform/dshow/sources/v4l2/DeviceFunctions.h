// The system calls that reach a V4L2 node, as one table, so that a check
// build can put a scripted device in place of the host's nodes.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>

#include "platform/DShowApi.h"

namespace platform::dshow::sources::v4l2 {

struct DeviceFunctions {
  int (*open)(const char* path, int flags);
  int (*ioctl)(int descriptor, unsigned long request, void* argument);
  void* (*mmap)(void* address, std::size_t length, int protection, int flags, int descriptor,
                off_t offset);
  int (*munmap)(void* address, std::size_t length);
  int (*poll)(pollfd* descriptors, nfds_t count, int milliseconds);
  int (*close)(int descriptor);
};

// The table in use: the host's, unless a test replaced it.
const DeviceFunctions& Device();

#if defined(GLIMRA_TEST_SEAMS)
// Replaces the table until it is called with NULL, which restores the
// host's; the table must outlive its use.
WINDSHOWAPI void SetV4l2DeviceFunctions(const DeviceFunctions* functions);
#endif

}  // namespace platform::dshow::sources::v4l2
