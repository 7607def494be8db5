// The kernel object behind a file handle: an open descriptor and the access
// it was opened with.
#pragma once

#include <unistd.h>

#include <utility>

#include "HandleTable.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"

namespace platform {

class FileObject final : public KernelObject {
 public:
  FileObject(int descriptor, DWORD access) : descriptor_(descriptor), access_(access) {}
  ~FileObject() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  int Descriptor() const { return descriptor_; }
  bool CanRead() const { return (access_ & GENERIC_READ) != 0; }
  bool CanWrite() const { return (access_ & GENERIC_WRITE) != 0; }

  bool Close() override {
    // The descriptor is released even when close reports an error.
    if (::close(std::exchange(descriptor_, -1)) == 0) return true;
    SetLastError(Win32ErrorFromErrno(errno));
    return false;
  }

 private:
  int descriptor_;
  DWORD access_;
};

}  // namespace platform
