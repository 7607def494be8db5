/*
 * Implements the Win32 file calls on POSIX descriptors. Opening a file makes a FileObject and
 * registers it under a handle; the other calls find the object by that handle and work on its
 * descriptor. The descriptor holds the file position, so reads, writes, seeks and SetEndOfFile all
 * start from the same place. Errors from errno are translated before they reach SetLastError.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "FileObject.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinText.h"

using platform::FileObject;

namespace {

// Answers FALSE so that a caller can set the error and return in one statement.
BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Has to follow the failed call directly, since another call may change errno.
BOOL FailFromErrno() { return Fail(platform::Win32ErrorFromErrno(errno)); }

// Relies on the five dispositions being consecutive, from CREATE_NEW as 1 to TRUNCATE_EXISTING as
// 5.
bool IsKnownDisposition(DWORD disposition) {
  return disposition >= CREATE_NEW && disposition <= TRUNCATE_EXISTING;
}

// With neither access bit the descriptor is opened for reading, because POSIX open needs one of
// the three modes. FileObject still receives the access as it was asked for.
int AccessFlags(DWORD access) {
  const bool read = (access & GENERIC_READ) != 0;
  const bool write = (access & GENERIC_WRITE) != 0;
  return read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
}

// A name whose folder is missing is ERROR_PATH_NOT_FOUND, as on Windows;
// a missing file in an existing folder is ERROR_FILE_NOT_FOUND.
DWORD NotFoundError(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // A bare name lies in the current folder, so the file is what is missing. For "a/b.txt" the
  // folder tested below is "a", and for "/b.txt" it is the root.
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  struct stat folder {};
  const std::string folderPath = slash == 0 ? "/" : path.substr(0, slash);
  return ::stat(folderPath.c_str(), &folder) == 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// Opens a descriptor as the disposition says. The "always" dispositions
// first try to make the file, then open the one that is there; they repeat
// when the file disappears between the two.
int OpenDescriptor(const std::string& path, int flags, DWORD disposition, bool& existed) {
  existed = false;
  switch (disposition) {
    case CREATE_NEW:
      // O_EXCL makes the test and the creation one step, so of two callers just one can make the
      // file. The mode 0666 is reduced by the process's umask.
      return ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    case OPEN_EXISTING:
      return ::open(path.c_str(), flags);
    case TRUNCATE_EXISTING:
      return ::open(path.c_str(), flags | O_TRUNC);
    default:
      break;
  }
  // CREATE_ALWAYS empties a file that is already there, while OPEN_ALWAYS keeps its contents.
  const int existingFlags = disposition == CREATE_ALWAYS ? flags | O_TRUNC : flags;
  for (;;) {
    // Exclusive creation shows whether the file was there before; a plain O_CREAT would succeed
    // both ways and leave existed unknown.
    const int created = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (created >= 0 || errno != EEXIST) return created;
    const int opened = ::open(path.c_str(), existingFlags);
    if (opened >= 0) {
      existed = true;
      return opened;
    }
    // Other errors end the loop with errno untouched, for OpenError to translate.
    if (errno != ENOENT) return -1;
  }
}

DWORD OpenError(const std::string& path, DWORD disposition) {
  const int error = errno;
  if (error == ENOENT) return NotFoundError(path);
  // Windows reports ERROR_FILE_EXISTS when CREATE_NEW meets an existing file, so this case is kept
  // apart from the general translation.
  if (error == EEXIST && disposition == CREATE_NEW) return ERROR_FILE_EXISTS;
  return platform::Win32ErrorFromErrno(error);
}

HANDLE OpenFile(const std::string& path, DWORD access, DWORD disposition) {
  // Refused before open is called, so a wrong request neither makes nor empties a file. Truncating
  // needs write access, as on Windows.
  if (!IsKnownDisposition(disposition) ||
      (disposition == TRUNCATE_EXISTING && (access & GENERIC_WRITE) == 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  bool existed = false;
  // O_CLOEXEC keeps the descriptor out of programs that this process starts with exec.
  const int descriptor = OpenDescriptor(path, AccessFlags(access) | O_CLOEXEC, disposition, existed);
  if (descriptor < 0) {
    SetLastError(OpenError(path, disposition));
    return INVALID_HANDLE_VALUE;
  }
  // While there is no FileObject nothing else holds the descriptor, so the handler has to close
  // it. The returns further down leave it to the object.
  std::shared_ptr<FileObject> file;
  try {
    file = std::make_shared<FileObject>(descriptor, access);
  } catch (const std::bad_alloc&) {
    ::close(descriptor);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  // Opening a folder for reading succeeds on POSIX; Windows refuses it.
  if (S_ISDIR(status.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE handle = platform::RegisterHandle(std::move(file));
  // Registration reports failure as null, but callers of CreateFile compare with
  // INVALID_HANDLE_VALUE.
  if (handle == nullptr) return INVALID_HANDLE_VALUE;
  // The last error carries news on success too: for the two "always" dispositions
  // ERROR_ALREADY_EXISTS tells the caller that the file was not new. It is set last, so that no
  // earlier step can overwrite it.
  const bool reportsExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// The position a move would reach, checked before anything moves.
bool TargetPosition(const FileObject& file, LONGLONG distance, DWORD method, LONGLONG& target) {
  LONGLONG origin = 0;
  if (method == FILE_CURRENT) {
    // Moving by 0 from the current place reads the position without changing it.
    origin = ::lseek(file.Descriptor(), 0, SEEK_CUR);
    if (origin < 0) return FailFromErrno();
  } else if (method == FILE_END) {
    struct stat status {};
    if (::fstat(file.Descriptor(), &status) != 0) return FailFromErrno();
    origin = status.st_size;
  } else if (method != FILE_BEGIN) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // The sum is tested for overflow before its sign is looked at. From the end of a 100-byte file,
  // a distance of -30 gives 70, while -130 gives -30 and ERROR_NEGATIVE_SEEK.
  if (__builtin_add_overflow(origin, distance, &target)) return Fail(ERROR_INVALID_PARAMETER);
  if (target < 0) return Fail(ERROR_NEGATIVE_SEEK);
  return true;
}

// A target beyond the end is accepted; the file does not grow until something is written there.
bool MoveTo(const FileObject& file, LONGLONG target) {
  return ::lseek(file.Descriptor(), target, SEEK_SET) >= 0 || FailFromErrno();
}

bool FileSize(HANDLE handle, LONGLONG& size) {
  const auto file = platform::FindHandleOf<FileObject>(handle);
  if (file == nullptr) return false;
  struct stat status {};
  if (::fstat(file->Descriptor(), &status) != 0) return FailFromErrno();
  size = status.st_size;
  return true;
}

// Transfers count bytes with repeated calls of read or write, which may move
// fewer bytes than asked; stops early only at the end of the file. The
// handle must have been opened with the access that isAllowed asks for.
template <typename Bytes, typename Transfer>
BOOL TransferAll(HANDLE file, Bytes* bytes, DWORD count, LPDWORD done, LPOVERLAPPED overlapped,
                 bool (FileObject::*isAllowed)() const, Transfer transfer) {
  // Cleared ahead of the checks, so that a refused call reports 0 bytes.
  if (done != nullptr) *done = 0;
  // Transfers are synchronous and use the descriptor's own position, so an OVERLAPPED is refused.
  // A null buffer passes just with a count of 0.
  if (overlapped != nullptr || done == nullptr || (bytes == nullptr && count != 0)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  // Checked before the loop, so a handle without the access fails even for a count of 0.
  if (!((*object).*isAllowed)()) return Fail(ERROR_ACCESS_DENIED);
  while (*done < count) {
    // Continues behind the bytes already moved: if 60 of 100 came in the first round, the next
    // asks for 40 at offset 60.
    const ssize_t moved = transfer(object->Descriptor(), bytes + *done, count - *done);
    // A signal interrupted the call before it moved anything, so the same request is made again.
    if (moved < 0 && errno == EINTR) continue;
    // The count from earlier rounds stays in *done although the call fails.
    if (moved < 0) return FailFromErrno();
    if (moved == 0) break;
    *done += static_cast<DWORD>(moved);
  }
  // Reading at the end of the file succeeds with *done at 0, which is how Win32 callers recognise
  // the end.
  return TRUE;
}

}  // namespace

// The name's bytes reach open unchanged. Share mode, security, flags and template are accepted
// without effect.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                   LPSECURITY_ATTRIBUTES /*securityAttributes*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/) {
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  return OpenFile(fileName, desiredAccess, creationDisposition);
}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile) {
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // With -1 as the input length the result counts the terminating null, so even an empty name
  // gives 1 and 0 means that the conversion failed.
  const int length = WideCharToMultiByte(CP_UTF8, 0, fileName, -1, nullptr, 0, nullptr, nullptr);
  if (length == 0) return INVALID_HANDLE_VALUE;
  std::string utf8Name(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, fileName, -1, utf8Name.data(), length, nullptr, nullptr);
  return CreateFileA(utf8Name.c_str(), desiredAccess, shareMode, securityAttributes,
                     creationDisposition, flagsAndAttributes, templateFile);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead,
              LPOVERLAPPED overlapped) {
  return TransferAll(file, static_cast<char*>(buffer), numberOfBytesToRead, numberOfBytesRead,
                     overlapped, &FileObject::CanRead, ::read);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD numberOfBytesToWrite,
               LPDWORD numberOfBytesWritten, LPOVERLAPPED overlapped) {
  return TransferAll(file, static_cast<const char*>(buffer), numberOfBytesToWrite,
                     numberOfBytesWritten, overlapped, &FileObject::CanWrite, ::write);
}

DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh,
                     DWORD moveMethod) {
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return INVALID_SET_FILE_POINTER;
  // With a high part the low one is taken as unsigned: high -1 and low -1 give -4294967296 +
  // 4294967295 = -1. Without it the low part alone is a signed distance.
  const LONGLONG distance =
      distanceToMoveHigh == nullptr
          ? LONGLONG{distanceToMove}
          : LONGLONG{*distanceToMoveHigh} * 0x100000000LL + static_cast<DWORD>(distanceToMove);
  LONGLONG target = 0;
  if (!TargetPosition(*object, distance, moveMethod, target)) return INVALID_SET_FILE_POINTER;
  // Without a high part the position has to fit the 32-bit answer, and 0xFFFFFFFF is the mark of
  // failure, so 0xFFFFFFFE is the largest allowed. Tested before MoveTo, so a refused call leaves
  // the position alone.
  if (distanceToMoveHigh == nullptr && target > LONGLONG{0xFFFFFFFE}) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (!MoveTo(*object, target)) return INVALID_SET_FILE_POINTER;
  if (distanceToMoveHigh != nullptr) *distanceToMoveHigh = static_cast<LONG>(target >> 32);
  // With a high part, a low half of 0xFFFFFFFF can be a real position; the cleared error lets the
  // caller tell it from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(target);
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer,
                      DWORD moveMethod) {
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  LONGLONG target = 0;
  // TargetPosition has to succeed before MoveTo runs, and newFilePointer is written after both.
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
  if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  // The current position becomes the file's end: a longer file is cut there, and a shorter one is
  // extended with zero bytes.
  const off_t position = ::lseek(object->Descriptor(), 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(object->Descriptor(), position) != 0) return FailFromErrno();
  return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh) {
  LONGLONG size = 0;
  if (!FileSize(file, size)) return INVALID_FILE_SIZE;
  // The size is split into halves: 5 GiB, 0x140000000, gives 1 here and 0x40000000 as the answer.
  if (fileSizeHigh != nullptr) *fileSizeHigh = static_cast<DWORD>(size >> 32);
  // A low half can equal INVALID_FILE_SIZE, and then the cleared error marks it as a real size.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize) {
  if (fileSize == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  LONGLONG size = 0;
  if (!FileSize(file, size)) return FALSE;
  // Written on success alone; a failed call leaves the caller's value as it was.
  fileSize->QuadPart = size;
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
  const auto object = platform::FindHandleOf<FileObject>(file);
  if (object == nullptr) return FALSE;
  // Flushing needs a handle opened for writing, as on Windows, although fsync itself would accept
  // a descriptor opened for reading.
  if (!object->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  return ::fsync(object->Descriptor()) == 0 ? TRUE : FailFromErrno();
}
