/*
 * Keeps the host's system calls in a constant table and an atomic pointer to the table in use,
 * which Device reads afresh on each call.
 */
#include "sources/v4l2/DeviceFunctions.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

namespace platform::dshow::sources::v4l2 {

namespace {

// The host's open and ioctl are variadic, so these wrappers give them the table's fixed
// signatures.
int HostOpen(const char* path, int flags) { return ::open(path, flags); }
int HostIoctl(int descriptor, unsigned long request, void* argument) {
  return ::ioctl(descriptor, request, argument);
}

constexpr DeviceFunctions kHost = {&HostOpen, &HostIoctl, &::mmap, &::munmap, &::poll, &::close};

std::atomic<const DeviceFunctions*> current{&kHost};

}  // namespace

const DeviceFunctions& Device() { return *current.load(); }

#if defined(GLIMRA_TEST_SEAMS)
void SetV4l2DeviceFunctions(const DeviceFunctions* functions) {
  current = functions != nullptr ? functions : &kHost;
}
#endif

}  // namespace platform::dshow::sources::v4l2
