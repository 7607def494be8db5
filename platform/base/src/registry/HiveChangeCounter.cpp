/*
 * Maps the first eight bytes of a lock file as shared memory and reads or raises the number there
 * atomically, so that processes mapping the same file see one count. The pointer and the hive path
 * are set together once mapping succeeds and cleared together by Unmap.
 */
#include "registry/HiveChangeCounter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace platform::registry {

namespace {

constexpr off_t kCountSize = sizeof(std::uint64_t);

}  // namespace

HiveChangeCounter::~HiveChangeCounter() { Unmap(); }

bool HiveChangeCounter::Map(const std::string& hivePath, const std::string& lockPath) {
  if (IsMappedFor(hivePath)) return true;
  // An object holds one mapping: another hive's goes first, and if a later step fails, nothing is
  // mapped.
  Unmap();
  const int descriptor = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) return false;
  // A lock file that holds no count yet gets one of 0; growing it never
  // changes a count that another process has raised.
  struct stat status {};
  void* mapped = MAP_FAILED;
  if (fstat(descriptor, &status) == 0 &&
      (status.st_size >= kCountSize || ftruncate(descriptor, kCountSize) == 0)) {
    mapped = mmap(nullptr, kCountSize, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
  }
  close(descriptor);
  if (mapped == MAP_FAILED) return false;
  count_ = static_cast<std::uint64_t*>(mapped);
  hivePath_ = hivePath;
  return true;
}

bool HiveChangeCounter::IsMappedFor(const std::string& hivePath) const {
  return count_ != nullptr && hivePath == hivePath_;
}

std::uint64_t HiveChangeCounter::Load() const { return std::atomic_ref(*count_).load(); }

// fetch_add returns the count before the addition, so a count of 4 becomes 5 and 5 is returned.
std::uint64_t HiveChangeCounter::Raise() { return std::atomic_ref(*count_).fetch_add(1) + 1; }

void HiveChangeCounter::Unmap() {
  if (count_ == nullptr) return;
  munmap(count_, kCountSize);
  count_ = nullptr;
  hivePath_.clear();
}

}  // namespace platform::registry
