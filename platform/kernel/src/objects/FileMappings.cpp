/*
 * Creates, opens, maps and unmaps memory sections that processes share, each backed by a page file
 * at the namespace's path for its serial. Creating a section records its size and protection in
 * the shared table and makes the file. Mapping checks the request against that record, maps the
 * file and adds a reference, so the section outlives its handles while a view remains. Unmapping
 * finds the view by base address and drops that reference. Mapping takes the views' mutex while it
 * holds the namespace lock; unmapping releases the mutex before it takes that lock, so the two
 * cannot deadlock.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "objects/NamedObjects.h"
#include "objects/ObjectHandle.h"
#include "platform/WinError.h"
#include "platform/WinFileMapping.h"

namespace {

using platform::kernel::kNoSlot;
using platform::kernel::Namespace;
using platform::kernel::ObjectKind;
using platform::kernel::ObjectSlot;
using platform::kernel::ReferenceKind;

// View offsets must be multiples of 64 KiB, as on Windows. That is also a multiple of the usual
// host page sizes, which mmap demands.
constexpr std::uint64_t kAllocationGranularity = 0x10000;
// Either flag is accepted alone, but neither is stored, so both give the same section.
constexpr DWORD kSectionAttributes = SEC_COMMIT | SEC_RESERVE;

// The views of the process, by base address, with the reference that keeps
// each one's mapping alive.
struct View {
  std::shared_ptr<Namespace> space;
  std::uint32_t reference;
  std::size_t bytes;
};

struct Views {
  std::mutex mutex;
  std::map<const void*, View> byAddress;
};

// Never destroyed: views may be unmapped by other static destructors.
Views& TheViews() {
  static Views* const views = new Views;
  return *views;
}

template <typename Result>
Result Fail(DWORD error, Result failure) {
  SetLastError(error);
  return failure;
}

bool FailWithErrno() {
  SetLastError(platform::Win32ErrorFromErrno(errno));
  return false;
}

// The page file of a new section: `size` bytes of zeros, in memory only as
// far as they are written.
bool CreatePageFile(const std::string& path, std::uint64_t size) {
  // O_EXCL makes a file already at this path an error, so a new section cannot start with old
  // contents.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descriptor < 0) return FailWithErrno();
  const bool sized = ::ftruncate(descriptor, static_cast<off_t>(size)) == 0;
  // close may change errno, so the value from ftruncate is kept for FailWithErrno. The file stays
  // behind on failure; CreateNamedObject then calls RemoveObject, which unlinks it.
  const int savedErrno = errno;
  ::close(descriptor);
  errno = savedErrno;
  return sized || FailWithErrno();
}

// Maps `bytes` of a section's page file from `offset`; nullptr with the
// last error set.
void* MapPageFile(const std::string& path, bool write, std::uint64_t offset, std::size_t bytes) {
  const int descriptor = ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (descriptor < 0) {
    FailWithErrno();
    return nullptr;
  }
  // MAP_SHARED lets other processes with a view of the file see the writes. The mapping holds the
  // file itself, so the descriptor can be closed at once.
  void* view = ::mmap(nullptr, bytes, PROT_READ | (write ? PROT_WRITE : 0), MAP_SHARED, descriptor,
                      static_cast<off_t>(offset));
  const int savedErrno = errno;
  ::close(descriptor);
  if (view != MAP_FAILED) return view;
  errno = savedErrno;
  FailWithErrno();
  return nullptr;
}

}  // namespace

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protection,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, LPCWSTR name) {
  // Only sections without a file of the caller's are supported; INVALID_HANDLE_VALUE asks for one.
  if (file != INVALID_HANDLE_VALUE) return Fail<HANDLE>(ERROR_NOT_SUPPORTED, nullptr);
  const DWORD pages = protection & ~kSectionAttributes;
  // The two halves form a 64-bit size: high 1 and low 0 give 4 GiB.
  const std::uint64_t size = (std::uint64_t{maximumSizeHigh} << 32) | maximumSizeLow;
  if ((pages != PAGE_READONLY && pages != PAGE_READWRITE) ||
      (protection & kSectionAttributes) == kSectionAttributes || size == 0) {
    return Fail<HANDLE>(ERROR_INVALID_PARAMETER, nullptr);
  }
  // The initializer runs for a new object only. When the name exists, the section keeps its own
  // size and protection and the ones given here are ignored.
  return platform::kernel::CreateNamedObject(
      attributes, name, ObjectKind::kSection, FILE_MAP_ALL_ACCESS,
      [&](Namespace& space, ObjectSlot& object) {
        object.section = {size, pages};
        return CreatePageFile(space.SectionPath(object.serial), size);
      });
}

HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL /*inheritHandle*/, LPCWSTR name) {
  return platform::kernel::OpenNamedObject(ObjectKind::kSection, desiredAccess, name);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow,
                     SIZE_T bytes) {
  const bool write = (desiredAccess & FILE_MAP_WRITE) != 0;
  if ((desiredAccess & ~FILE_MAP_ALL_ACCESS) != 0 ||
      (desiredAccess & (FILE_MAP_READ | FILE_MAP_WRITE)) == 0) {
    return Fail<LPVOID>(ERROR_INVALID_PARAMETER, nullptr);
  }
  // A view for writing asks the handle for the write right alone, though MapPageFile makes the
  // pages readable as well.
  const ACCESS_MASK needed = write ? FILE_MAP_WRITE : FILE_MAP_READ;
  const auto handle = platform::kernel::FindObjectHandle(mapping, {ObjectKind::kSection}, needed);
  if (handle == nullptr) return nullptr;
  const std::uint64_t offset = (std::uint64_t{offsetHigh} << 32) | offsetLow;
  if (offset % kAllocationGranularity != 0) return Fail<LPVOID>(ERROR_MAPPED_ALIGNMENT, nullptr);

  const std::shared_ptr<Namespace>& space = handle->Space();
  Namespace::Lock lock(*space);
  const ObjectSlot* slot = handle->Resolve(lock);
  if (slot == nullptr) return nullptr;
  // The handle's rights do not settle this: CreateFileMappingW asks for FILE_MAP_ALL_ACCESS even
  // for a PAGE_READONLY section.
  if (write && slot->section.protection != PAGE_READWRITE) {
    return Fail<LPVOID>(ERROR_ACCESS_DENIED, nullptr);
  }
  // The offset is tested first so that the subtraction cannot wrap. With a size of 0x30000 and an
  // offset of 0x20000, up to 0x10000 bytes are allowed.
  if (offset >= slot->section.size || bytes > slot->section.size - offset) {
    return Fail<LPVOID>(ERROR_ACCESS_DENIED, nullptr);
  }
  // Zero bytes means the rest of the section, 0x10000 in the same example.
  const std::size_t length = bytes != 0 ? bytes : slot->section.size - offset;
  void* view = MapPageFile(space->SectionPath(slot->serial), write, offset, length);
  if (view == nullptr) return nullptr;
  // The reference is added after the mapping because it records the view's address. A failure from
  // here on has to unmap the view again.
  const std::uint32_t reference =
      space->AddReference(lock, handle->Object(), ReferenceKind::kView, desiredAccess,
                          reinterpret_cast<std::uintptr_t>(view));
  if (reference == kNoSlot) {
    ::munmap(view, length);
    return nullptr;
  }
  Views& views = TheViews();
  // An exception from the map would otherwise leave a view that UnmapViewOfFile cannot find, with
  // a reference that keeps the section alive.
  try {
    std::lock_guard viewsLock(views.mutex);
    views.byAddress.emplace(view, View{space, reference, length});
  } catch (const std::bad_alloc&) {
    space->DropReference(lock, reference);
    ::munmap(view, length);
    return Fail<LPVOID>(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  }
  return view;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  Views& views = TheViews();
  View view;
  {
    std::lock_guard viewsLock(views.mutex);
    const auto entry = views.byAddress.find(baseAddress);
    // Only the exact address MapViewOfFile returned is accepted, not one inside the view.
    if (entry == views.byAddress.end()) return Fail<BOOL>(ERROR_INVALID_ADDRESS, FALSE);
    view = std::move(entry->second);
    // The entry goes before the munmap. Once unmapped, the address may be given to a new view in
    // another thread, and its emplace would insert nothing while the old entry was there.
    views.byAddress.erase(entry);
  }
  ::munmap(const_cast<void*>(baseAddress), view.bytes);
  Namespace::Lock lock(*view.space);
  // After Detach the process's references have already been released and their slots may belong to
  // others, so there is nothing to drop.
  if (lock.Attached()) view.space->DropReference(lock, view.reference);
  return TRUE;
}
