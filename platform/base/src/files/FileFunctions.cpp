/*
 * Carries out the Win32 calls that open, read, write, position, size and flush files on top of
 * POSIX descriptors. Both CreateFile forms turn the name into a host path and meet in
 * OpenHostFile, which registers a FileObject; the later calls look that object up from the handle.
 * Reads and writes share TransferAll, which picks the descriptor and the position, while the
 * pointer calls first work out a target with TargetPosition and then go there with MoveTo. The
 * file pointer is the offset of the object's main descriptor, except after a write at the end of
 * the file, when the move is still pending. Code that depends on the pointer must therefore ask
 * for DescriptorAtFilePointer, not Descriptor.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "files/FileObject.h"
#include "files/FileOpen.h"
#include "paths/HostPaths.h"
#include "errors/ShortMemory.h"
#include "files/StandardStreams.h"
#include "platform/FailCall.h"
#include "platform/PlatformRoot.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"

using platform::FailCall;
using platform::FileObject;

namespace {

// Reads errno at the moment of the call, so it has to follow the failed system call directly,
// before anything else can overwrite it.
BOOL FailFromErrno() { return FailCall(platform::Win32ErrorFromErrno(errno)); }

// CreateFile reports failure as INVALID_HANDLE_VALUE, not as null or FALSE, so its error paths
// need this in place of FailCall.
HANDLE FailOpen(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

// The range test works because the five dispositions are consecutive, from CREATE_NEW (1) to
// TRUNCATE_EXISTING (5). It has to run before OpenDescriptor, whose default branch would treat an
// unknown value like OPEN_ALWAYS.
bool IsKnownDisposition(DWORD disposition) {
  return disposition >= CREATE_NEW && disposition <= TRUNCATE_EXISTING;
}

// POSIX cannot open a file with no access at all, so an access of 0 becomes O_RDONLY. Such a
// handle can still be asked for its size, while CanRead keeps ReadFile away from it.
int AccessFlags(DWORD access) {
  const bool read = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
  const bool write = (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
  return read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
}

// Opens a descriptor as the disposition says, without emptying the file:
// that waits for the share check. The "always" dispositions first try to
// make the file, then open the one that is there; they repeat when the file
// disappears between the two.
int OpenDescriptor(const std::string& path, int flags, DWORD disposition, bool& existed) {
  // Tells the caller whether the file was there before. CREATE_ALWAYS needs this to know if there
  // is anything to empty, and both "always" dispositions report it through the last error.
  existed = false;
  switch (disposition) {
    case CREATE_NEW:
      // O_EXCL makes the test for an existing file and its creation one step, so two callers
      // cannot both believe they made it. The mode 0666 is still narrowed by the process's umask.
      return ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING:
      existed = true;
      return ::open(path.c_str(), flags);
    default:
      break;
  }
  for (;;) {
    const int created = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    // Success here means this call made the file, so existed stays false. Errors other than EEXIST
    // are final, since opening without O_CREAT would not help.
    if (created >= 0 || errno != EEXIST) return created;
    const int opened = ::open(path.c_str(), flags);
    if (opened >= 0) {
      existed = true;
      return opened;
    }
    if (errno != ENOENT) return -1;
  }
}

DWORD OpenError(const std::string& path, DWORD disposition) {
  // Copied first, because a later call may change errno.
  const int error = errno;
  if (error == EEXIST && disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  return platform::PathError(path, error);
}

// Empties the file also through a handle without write access, as
// CREATE_ALWAYS does on Windows.
bool Empty(int descriptor) {
  // ftruncate refuses a descriptor opened only for reading. The second attempt goes through
  // /proc/self/fd rather than the path, so it reaches the very file that is open even if its name
  // has meanwhile passed to another one. It still needs write permission on the file.
  return ::ftruncate(descriptor, 0) == 0 ||
         ::truncate(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), 0) == 0;
}

// The position a move would reach, checked before anything moves.
bool TargetPosition(FileObject& file, LONGLONG distance, DWORD method, LONGLONG& target) {
  // With FILE_END on a file of 100 bytes, a distance of -10 gives 90, and -101 gives -1, which is
  // ERROR_NEGATIVE_SEEK. A target behind the end is accepted, as nothing here compares it with the
  // size.
  LONGLONG origin = 0;
  if (method == FILE_CURRENT) {
    // Settles a pending move first, so that the current position counts from behind the last write
    // at the end of the file.
    const int descriptor = file.DescriptorAtFilePointer();
    if (descriptor < 0) return false;
    origin = ::lseek(descriptor, 0, SEEK_CUR);
    if (origin < 0) return FailFromErrno();
  } else if (method == FILE_END) {
    struct stat status {};
    if (::fstat(file.Descriptor(), &status) != 0) return FailFromErrno();
    origin = status.st_size;
  } else if (method != FILE_BEGIN) {
    return FailCall(ERROR_INVALID_PARAMETER);
  }
  // Signed overflow is undefined in C++, so the builtin does the sum and reports when it does not
  // fit in 64 bits.
  if (__builtin_add_overflow(origin, distance, &target)) return FailCall(ERROR_INVALID_PARAMETER);
  if (target < 0) return FailCall(ERROR_NEGATIVE_SEEK);
  return true;
}

bool MoveTo(FileObject& file, LONGLONG target) {
  // Settled first, so that a move still pending from a write at the end does
  // not undo this one later.
  const int descriptor = file.DescriptorAtFilePointer();
  if (descriptor < 0) return false;
  return ::lseek(descriptor, target, SEEK_SET) >= 0 || FailFromErrno();
}

// Asks the descriptor and not a path, so the answer holds after a rename, and the file pointer is
// neither used nor moved. The size is set only on success.
bool FileSize(HANDLE handle, LONGLONG& size) {
  const auto file = platform::FindHandleOf<FileObject>(handle);
  if (file == nullptr) return false;
  struct stat status {};
  if (::fstat(file->Descriptor(), &status) != 0) return FailFromErrno();
  size = status.st_size;
  return true;
}

// Where the bytes of a ReadFile or WriteFile go.
enum class Place { FilePointer, Offset, EndOfFile };

// OffsetHigh and Offset both 0xFFFFFFFF. No off_t can hold this as a position, so it cannot be
// mistaken for a real offset.
constexpr ULONGLONG kEndOfFileOffset = 0xFFFFFFFFFFFFFFFF;

// Moves count bytes with repeated calls of transfer.here (at the file
// pointer) or transfer.at (at an offset), which may move fewer bytes than
// asked; stops early only at the end of the file. The handle must have been
// opened with the access that isAllowed asks for. With an OVERLAPPED the
// bytes move at its offset, or for `appends` with the offset all ones at the
// end of the file; the file pointer then stands behind them.
template <typename Bytes, typename Transfer>
BOOL TransferAll(HANDLE file, Bytes* bytes, DWORD count, LPDWORD done, LPOVERLAPPED overlapped,
                 bool (FileObject::*isAllowed)() const, bool appends, Transfer transfer) {
  // Cleared before any check, so that a call that fails leaves 0 and not an old count.
  if (done != nullptr) *done = 0;
  // Without an OVERLAPPED, done is the only place to report how much moved, so one of the two must
  // be given. A null buffer is accepted only for a count of 0.
  if ((overlapped == nullptr && done == nullptr) || (bytes == nullptr && count != 0)) {
    return FailCall(ERROR_INVALID_PARAMETER);
  }
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (!((*object).*isAllowed)()) return FailCall(ERROR_ACCESS_DENIED);

  Place place = Place::FilePointer;
  off_t offset = 0;
  if (overlapped != nullptr) {
    // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
    // OffsetHigh 1 with Offset 16 gives 4294967312.
    const ULONGLONG requested = (ULONGLONG{overlapped->OffsetHigh} << 32) | overlapped->Offset;
    place = appends && requested == kEndOfFileOffset ? Place::EndOfFile : Place::Offset;
    // A larger value would turn negative as an off_t. For reads, where appends is false, the
    // all-ones offset ends here too.
    if (place == Place::Offset && requested > ULONGLONG{INT64_MAX}) return FailCall(ERROR_INVALID_PARAMETER);
    offset = static_cast<off_t>(requested);
  }
  // Only a transfer at the file pointer has to settle a pending move. One at an offset ignores the
  // pointer until it is done, and one at the end uses the descriptor opened with O_APPEND.
  const int descriptor = place == Place::EndOfFile ? object->AppendDescriptor()
                         : place == Place::Offset   ? object->Descriptor()
                                                    : object->DescriptorAtFilePointer();
  if (descriptor < 0) return FALSE;

  DWORD moved = 0;
  while (moved < count) {
    const ssize_t step = place == Place::Offset
                             ? transfer.at(descriptor, bytes + moved, count - moved, offset + moved)
                             : transfer.here(descriptor, bytes + moved, count - moved);
    // A signal arrived before anything moved, so the same step is simply repeated.
    if (step < 0 && errno == EINTR) continue;
    if (step < 0) return FailFromErrno();
    // For a read this is the end of the file: the call still succeeds, with the smaller count.
    if (step == 0) break;
    moved += static_cast<DWORD>(step);
  }
  if (done != nullptr) *done = moved;
  if (overlapped != nullptr) {
    overlapped->Internal = 0;
    overlapped->InternalHigh = moved;
    // The two cases leave the pointer behind the bytes in different ways. A write at the end only
    // notes that the move is due. A transfer at an offset moves it now, since pread and pwrite
    // leave it alone: 100 bytes at offset 4096 put it at 4196.
    if (place == Place::EndOfFile) {
      object->PointerFollowsAppend();
    } else if (!MoveTo(*object, offset + moved)) {
      return FALSE;
    }
  }
  return TRUE;
}

// TransferAll takes this or Writes as its transfer argument. Both must offer the same two names:
// here advances the descriptor's offset, at does not.
struct Reads {
  static ssize_t here(int descriptor, char* bytes, std::size_t count) { return ::read(descriptor, bytes, count); }
  static ssize_t at(int descriptor, char* bytes, std::size_t count, off_t offset) {
    return ::pread(descriptor, bytes, count, offset);
  }
};

struct Writes {
  static ssize_t here(int descriptor, const char* bytes, std::size_t count) {
    return ::write(descriptor, bytes, count);
  }
  static ssize_t at(int descriptor, const char* bytes, std::size_t count, off_t offset) {
    return ::pwrite(descriptor, bytes, count, offset);
  }
};

}  // namespace

namespace platform {

HANDLE OpenHostFile(const std::string& path, DWORD access, DWORD shareMode, DWORD disposition) {
  // TRUNCATE_EXISTING changes a file that must already exist, so it is refused without write
  // access before anything is opened.
  if (!IsKnownDisposition(disposition) ||
      (disposition == TRUNCATE_EXISTING && (access & (GENERIC_WRITE | GENERIC_ALL)) == 0)) {
    return FailOpen(ERROR_INVALID_PARAMETER);
  }
  bool existed = false;
  // O_CLOEXEC keeps the descriptor from being inherited by a program started with exec.
  const int descriptor = OpenDescriptor(path, AccessFlags(access) | O_CLOEXEC, disposition, existed);
  if (descriptor < 0) return FailOpen(OpenError(path, disposition));
  std::shared_ptr<FileObject> file;
  try {
    // From here on the object owns the descriptor, and the early returns below close it through
    // the destructor. Only when the object cannot be made must it be closed by hand.
    file = std::make_shared<FileObject>(descriptor, access);
  } catch (const std::bad_alloc&) {
    ::close(descriptor);
    return FailOpen(ERROR_NOT_ENOUGH_MEMORY);
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return FailOpen(Win32ErrorFromErrno(errno));
  // Opening a folder for reading succeeds on POSIX; Windows refuses it.
  if (S_ISDIR(status.st_mode)) return FailOpen(ERROR_ACCESS_DENIED);

  ShareReservation reservation;
  if (const DWORD error = ShareReservation::Take(descriptor, access, shareMode, reservation);
      error != ERROR_SUCCESS) {
    return FailOpen(error);
  }
  // Only now, with the share check passed, is another handle's file emptied.
  const bool empties = disposition == TRUNCATE_EXISTING || (disposition == CREATE_ALWAYS && existed);
  if (empties && !Empty(descriptor)) return FailOpen(Win32ErrorFromErrno(errno));
  // The reservation now lives as long as the open file, and FileObject's Close releases it.
  file->KeepReservation(std::move(reservation));

  // RegisterHandle answers null on failure, which callers of CreateFile do not test for.
  HANDLE handle = RegisterHandle(std::move(file));
  if (handle == nullptr) return INVALID_HANDLE_VALUE;
  const bool reportsExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  // The last error carries news on success as well: ERROR_ALREADY_EXISTS tells that an "always"
  // disposition found the file. Otherwise it is cleared, so that no older error is taken for that
  // answer.
  SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

}  // namespace platform

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES /*securityAttributes*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) try {
  // Checked here because a string_view cannot be built from a null pointer.
  if (fileName == nullptr) return FailOpen(ERROR_INVALID_PARAMETER);
  const std::optional<std::string> path = platform::HostPath(std::string_view(fileName));
  if (!path) return FailOpen(ERROR_INVALID_NAME);
  return platform::OpenHostFile(*path, desiredAccess, shareMode, creationDisposition);
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(INVALID_HANDLE_VALUE);
}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES /*securityAttributes*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) try {
  // TranslatePath takes the raw pointer, and its failure is passed on without setting another
  // error.
  const std::optional<std::string> path = platform::TranslatePath(fileName);
  if (!path) return INVALID_HANDLE_VALUE;
  return platform::OpenHostFile(*path, desiredAccess, shareMode, creationDisposition);
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(INVALID_HANDLE_VALUE);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead,
              LPOVERLAPPED overlapped) try {
  // The false means that an offset of all ones has no special meaning for a read.
  return TransferAll(file, static_cast<char*>(buffer), numberOfBytesToRead, numberOfBytesRead,
                     overlapped, &FileObject::CanRead, false, Reads{});
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD numberOfBytesToWrite,
               LPDWORD numberOfBytesWritten, LPOVERLAPPED overlapped) try {
  const auto* bytes = static_cast<const char*>(buffer);
  // Standard error is handled before the handle lookup and has its own writer, which gets no
  // OVERLAPPED.
  if (platform::IsStandardError(file)) {
    return platform::WriteToStandardError(bytes, numberOfBytesToWrite, numberOfBytesWritten);
  }
  return TransferAll(file, bytes, numberOfBytesToWrite, numberOfBytesWritten, overlapped,
                     &FileObject::CanWrite, true, Writes{});
} catch (const std::bad_alloc&) {
  return platform::FailForShortMemory(FALSE);
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh,
                     DWORD moveMethod) {
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return INVALID_SET_FILE_POINTER;
  // Alone, the low part is a signed distance. With a high part it is the unsigned lower half: high
  // -1 and low 0xFFFFFFF6 give -4294967296 + 4294967286 = -10.
  const LONGLONG distance =
      distanceToMoveHigh == nullptr
          ? LONGLONG{distanceToMove}
          : LONGLONG{*distanceToMoveHigh} * 0x100000000LL + static_cast<DWORD>(distanceToMove);
  LONGLONG target = 0;
  if (!TargetPosition(*object, distance, moveMethod, target)) return INVALID_SET_FILE_POINTER;
  // Without a high part the result must fit in 32 bits, and 0xFFFFFFFF is excluded because it is
  // INVALID_SET_FILE_POINTER. The check precedes MoveTo, so a refused call leaves the pointer
  // where it was.
  if (distanceToMoveHigh == nullptr && target > LONGLONG{0xFFFFFFFE}) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (!MoveTo(*object, target)) return INVALID_SET_FILE_POINTER;
  if (distanceToMoveHigh != nullptr) *distanceToMoveHigh = static_cast<LONG>(target >> 32);
  // With a high part, a valid low half can equal INVALID_SET_FILE_POINTER; only the last error
  // then tells success from failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer,
                      DWORD moveMethod) {
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  LONGLONG target = 0;
  // The result is a full 64-bit value beside a BOOL, so neither the 32-bit limit nor the cleared
  // last error of SetFilePointer is needed.
  if (!TargetPosition(*object, distanceToMove.QuadPart, moveMethod, target) ||
      !MoveTo(*object, target)) {
    return FALSE;
  }
  if (newFilePointer != nullptr) newFilePointer->QuadPart = target;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE file) {
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (!object->CanWrite()) return FailCall(ERROR_ACCESS_DENIED);
  // The file ends where the pointer stands, so a pending move must be settled first. A pointer
  // behind the old end makes the file longer, and the gap reads as zeros.
  const int descriptor = object->DescriptorAtFilePointer();
  if (descriptor < 0) return FALSE;
  const off_t position = ::lseek(descriptor, 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(descriptor, position) != 0) return FailFromErrno();
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  LONGLONG size = 0;
  if (!FileSize(file, size)) return INVALID_FILE_SIZE;
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  // A file whose low half is 0xFFFFFFFF returns the same value as INVALID_FILE_SIZE, and the
  // cleared last error marks it as a size.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize) {
  if (fileSize == nullptr) return FailCall(ERROR_INVALID_PARAMETER);
  LONGLONG size = 0;
  if (!FileSize(file, size)) return FALSE;
  fileSize->QuadPart = size;
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  if (!object->CanWrite()) return FailCall(ERROR_ACCESS_DENIED);
  // fsync works on the file, not on one descriptor, so data written through the append descriptor
  // is flushed too.
  return ::fsync(object->Descriptor()) == 0 ? TRUE : FailFromErrno();
}
