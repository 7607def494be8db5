#include "files/ShareModes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/WinError.h"
#include "platform/WinFile.h"

namespace platform {

namespace {

enum Right { kRead, kWrite, kDelete, kRightCount };

// Marker bytes: kMarkers + right for "uses the right", kMarkers + 3 + right
// for "does not share it". Far beyond any file's data, so that no byte-range
// lock of a caller meets them.
constexpr off_t kMarkers = 0x7FFFFFFFFFFFFF00;

bool Uses(DWORD access, Right right) {
  switch (right) {
    case kRead: return (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    case kWrite: return (access & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    default: return (access & (DELETE | GENERIC_ALL)) != 0;
  }
}

bool Shares(DWORD shareMode, Right right) {
  switch (right) {
    case kRead: return (shareMode & FILE_SHARE_READ) != 0;
    case kWrite: return (shareMode & FILE_SHARE_WRITE) != 0;
    default: return (shareMode & FILE_SHARE_DELETE) != 0;
  }
}

off_t UseMarker(int right) { return kMarkers + right; }
off_t DenyMarker(int right) { return kMarkers + kRightCount + right; }

struct flock MarkerLock(short type, off_t marker) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = marker;
  lock.l_len = 1;
  return lock;
}

// Whether another open file description holds a lock on the marker.
bool IsHeld(int descriptor, off_t marker) {
  struct flock probe = MarkerLock(F_WRLCK, marker);
  return fcntl(descriptor, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool Hold(int descriptor, off_t marker) {
  struct flock lock = MarkerLock(F_RDLCK, marker);
  return fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

// Holds the file's exclusive flock while the markers are checked and taken.
class CheckGuard {
 public:
  explicit CheckGuard(int descriptor) : descriptor_(descriptor) {
    while (flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~CheckGuard() { flock(descriptor_, LOCK_UN); }
  CheckGuard(const CheckGuard&) = delete;
  CheckGuard& operator=(const CheckGuard&) = delete;

 private:
  int descriptor_;
};

}  // namespace

ShareReservation::ShareReservation(ShareReservation&& other) noexcept
    : lockDescriptor_(std::exchange(other.lockDescriptor_, -1)) {}

ShareReservation& ShareReservation::operator=(ShareReservation&& other) noexcept {
  if (this != &other) {
    Release();
    lockDescriptor_ = std::exchange(other.lockDescriptor_, -1);
  }
  return *this;
}

void ShareReservation::Release() {
  if (lockDescriptor_ >= 0) close(std::exchange(lockDescriptor_, -1));
}

DWORD ShareReservation::Take(int descriptor, DWORD access, DWORD shareMode, ShareReservation& out) {
  // A descriptor of its own, opened for reading so that it can hold read
  // locks whatever the handle's access is.
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  const int lockDescriptor = open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (lockDescriptor < 0) return ERROR_SUCCESS;
  ShareReservation reservation;
  reservation.lockDescriptor_ = lockDescriptor;

  CheckGuard guard(lockDescriptor);
  for (int right = 0; right < kRightCount; ++right) {
    const Right r = static_cast<Right>(right);
    if ((Uses(access, r) && IsHeld(lockDescriptor, DenyMarker(right))) ||
        (!Shares(shareMode, r) && IsHeld(lockDescriptor, UseMarker(right)))) {
      return ERROR_SHARING_VIOLATION;
    }
  }
  for (int right = 0; right < kRightCount; ++right) {
    const Right r = static_cast<Right>(right);
    if ((Uses(access, r) && !Hold(lockDescriptor, UseMarker(right))) ||
        (!Shares(shareMode, r) && !Hold(lockDescriptor, DenyMarker(right)))) {
      return Win32ErrorFromErrno(errno);
    }
  }
  out = std::move(reservation);
  return ERROR_SUCCESS;
}

DWORD CheckDeleteSharing(const std::string& hostPath) {
  const int descriptor = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return ERROR_SUCCESS;
  DWORD result = ERROR_SUCCESS;
  {
    CheckGuard guard(descriptor);
    if (IsHeld(descriptor, DenyMarker(kDelete))) result = ERROR_SHARING_VIOLATION;
  }
  close(descriptor);
  return result;
}

}  // namespace platform
