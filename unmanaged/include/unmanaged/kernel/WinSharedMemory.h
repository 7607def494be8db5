// Shared memory backed by the paging file, and mapped views of it.
#pragma once

#include <memory>
#include <string>

#include "unmanaged/kernel/WinKernelObject.h"
#include "unmanaged/security/WinSecurityAttributes.h"

namespace zandrel {

class WinSharedMemory : public WinKernelObject {
 public:
  WinSharedMemory() = default;
  // Creates or opens the memory of `size` bytes as the flags say
  // (objectflags): pages read-write by kMemoryReadWrite, else read-only;
  // kMemoryCommit or kMemoryReserve as the section flag. An empty name makes
  // unnamed memory.
  WinSharedMemory(const std::wstring& name, DWORD size, DWORD flags,
                  const WinSecurityAttributes& attributes = WinSecurityAttributes());

  // The protection and section flag CreateObject passes for the flags.
  static DWORD CreateProtection(DWORD flags);
  // The access OpenObject asks for with the flags.
  static DWORD OpenAccess(DWORD flags);

  DWORD MaximumSizeHigh() const { return maximumSizeHigh_; }
  DWORD MaximumSizeLow() const { return maximumSizeLow_; }

 protected:
  HANDLE CreateObject(DWORD flags, const wchar_t* name, SECURITY_ATTRIBUTES* attributes) override;
  HANDLE OpenObject(DWORD flags, const wchar_t* name) override;

 private:
  DWORD maximumSizeHigh_ = 0;
  DWORD maximumSizeLow_ = 0;
};

// A view of shared memory. It keeps the memory open as long as it lives, and
// copies share the view.
class WinSharedMemoryMap {
 public:
  WinSharedMemoryMap() = default;
  // Maps `size` bytes from `offset` (0: to the end) with the file-map
  // access; a failure throws WinAPIException ("MapViewOfFile").
  WinSharedMemoryMap(const WinSharedMemory& memory, DWORD access, DWORD offset, SIZE_T size);

  // Null for an empty map.
  void* GetBaseAddress() const { return view_.get(); }

 private:
  std::shared_ptr<void> view_;
  WinSharedMemory memory_;
};

}  // namespace zandrel
