// The kernel object behind a file handle: an open descriptor, the access it
// was opened with, and its share-mode reservation.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>
#include <utility>

#include "files/ShareModes.h"
#include "platform/HandleTable.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"

namespace platform {

class FileObject final : public KernelObject {
 public:
  FileObject(int descriptor, DWORD access) : descriptor_(descriptor), access_(access) {}
  ~FileObject() override {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (appendDescriptor_ >= 0) ::close(appendDescriptor_);
  }

  // The descriptor, for calls that do not use the file pointer.
  int Descriptor() const { return descriptor_; }

  // The descriptor with the handle's file pointer as its offset: after
  // writes at the end of the file the pointer is first moved behind the last
  // of them. -1 with the thread's last error set when it cannot be moved.
  int DescriptorAtFilePointer() {
    if (!pointerFollowsAppend_.exchange(false)) return descriptor_;
    std::lock_guard lock(appendMutex_);
    const off_t end = ::lseek(appendDescriptor_, 0, SEEK_CUR);
    if (end < 0 || ::lseek(descriptor_, end, SEEK_SET) < 0) {
      SetLastError(Win32ErrorFromErrno(errno));
      return -1;
    }
    return descriptor_;
  }
  bool CanRead() const { return (access_ & GENERIC_READ) != 0; }
  bool CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }

  void KeepReservation(ShareReservation reservation) { reservation_ = std::move(reservation); }

  // A second descriptor of the file whose writes land at the end of the
  // file as it is at that moment, also when another process has extended
  // it. Opened on first use; -1 with the thread's last error set when it
  // cannot be.
  int AppendDescriptor() {
    std::lock_guard lock(appendMutex_);
    if (appendDescriptor_ < 0) {
      const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
      appendDescriptor_ = ::open(self.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      if (appendDescriptor_ < 0) SetLastError(Win32ErrorFromErrno(errno));
    }
    return appendDescriptor_;
  }

  // After a write through AppendDescriptor the file pointer belongs behind
  // it; it is moved there only when it is next used, which spares every
  // write at the end its seeks.
  void PointerFollowsAppend() { pointerFollowsAppend_ = true; }

  bool Close() override {
    reservation_.Release();
    {
      std::lock_guard lock(appendMutex_);
      if (appendDescriptor_ >= 0) ::close(std::exchange(appendDescriptor_, -1));
    }
    // The descriptor is released even when close reports an error.
    if (::close(std::exchange(descriptor_, -1)) == 0) return true;
    SetLastError(Win32ErrorFromErrno(errno));
    return false;
  }

 private:
  int descriptor_;
  DWORD access_;
  ShareReservation reservation_;
  std::mutex appendMutex_;
  int appendDescriptor_ = -1;
  std::atomic<bool> pointerFollowsAppend_ = false;
};

}  // namespace platform
