/*
 * Wraps a section of shared memory and the views mapped from it. The constructor goes through
 * Create, which calls CreateObject or OpenObject for the handle; WinSharedMemoryMap then maps a
 * range of the section and unmaps it when the last owner of the view goes.
 */
#include "unmanaged/kernel/WinSharedMemory.h"

#include "platform/WinError.h"
#include "platform/WinFileMapping.h"
#include "unmanaged/exceptions/WinApiFailure.h"
#include "unmanaged/exceptions/WrapperSites.h"

namespace zandrel {

WinSharedMemory::WinSharedMemory(const std::wstring& name, DWORD size, DWORD flags,
                                 const WinSecurityAttributes& attributes)
    : maximumSizeLow_(size) {
  // CreateObject reads maximumSizeLow_ during this call, so the size must be stored before it.
  Create(attributes, *this, flags, name.empty() ? nullptr : name.c_str());
}

DWORD WinSharedMemory::CreateProtection(DWORD flags) {
  const DWORD pages = (flags & objectflags::kMemoryReadWrite) != 0 ? PAGE_READWRITE : PAGE_READONLY;
  // Commit wins when both flags are set. With neither, Windows commits the pages as well.
  if ((flags & objectflags::kMemoryCommit) != 0) return pages | SEC_COMMIT;
  if ((flags & objectflags::kMemoryReserve) != 0) return pages | SEC_RESERVE;
  return pages;
}

DWORD WinSharedMemory::OpenAccess(DWORD flags) {
  return (flags & objectflags::kMemoryReadWrite) != 0 ? FILE_MAP_READ | FILE_MAP_WRITE
                                                      : FILE_MAP_READ;
}

HANDLE WinSharedMemory::CreateObject(DWORD flags, const wchar_t* name,
                                     SECURITY_ATTRIBUTES* attributes) {
  // INVALID_HANDLE_VALUE backs the section with the paging file instead of a file on disk. If the
  // name already exists, the call returns that section with its own size, not the one asked for.
  return CreateFileMappingW(INVALID_HANDLE_VALUE, attributes, CreateProtection(flags),
                            maximumSizeHigh_, maximumSizeLow_, name);
}

HANDLE WinSharedMemory::OpenObject(DWORD flags, const wchar_t* name) {
  return OpenFileMappingW(OpenAccess(flags), FALSE, name);
}

WinSharedMemoryMap::WinSharedMemoryMap(const WinSharedMemory& memory, DWORD access, DWORD offset,
                                       SIZE_T size)
    : memory_(memory) {
  // The offset must be a multiple of the allocation granularity, usually 64 KB: 65536 maps, 4096
  // fails and throws. A size of zero maps from the offset to the end of the section.
  void* view = MapViewOfFile(memory_.Get(), access, 0, offset, size);
  if (view == nullptr) {
    ZANDREL_THROW_WINAPI(sites::kWinSharedMemoryMapConstructor, GetLastError(),
                         sites::kMapViewOfFile);
  }
  view_.reset(view, [](void* owned) { UnmapViewOfFile(owned); });
}

}  // namespace zandrel
