/*
 * Translates the host's errno values into Win32 error numbers for functions that report through
 * the thread's last error. Several errno values share one result, so the mapping cannot be
 * reversed.
 */
#include <cerrno>

#include "platform/WinError.h"

namespace platform {

DWORD Win32ErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    // ENOENT always counts as a missing file here; a caller that must tell a missing folder apart
    // has to do so itself.
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EFBIG:
    case EOVERFLOW: return ERROR_ARITHMETIC_OVERFLOW;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so it also lands here; a case of its own
    // would not compile.
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENOSYS:
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case ESPIPE: return ERROR_SEEK;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    // Unlisted values still give an error, never ERROR_SUCCESS.
    default: return ERROR_GEN_FAILURE;
  }
}

}  // namespace platform
