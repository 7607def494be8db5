// The share modes of open files, enforced between all handles of a file, in
// one process and across processes.
//
// Each handle keeps a reservation: a descriptor of the file that holds
// shared byte-range locks (open-file-description locks, which also conflict
// between descriptors of one process) on marker bytes far beyond any data:
// one marker per right the handle uses (read, write, delete) and one per
// right it does not share. An open conflicts when it uses a right that a
// holder does not share, or does not share a right that a holder uses.
// Checking and taking the markers happen under an exclusive flock of the
// file, so that two opens cannot both pass the check.
#pragma once

#include <string>

#include "platform/WinTypes.h"

namespace platform {

class ShareReservation {
 public:
  ShareReservation() = default;
  ~ShareReservation() { Release(); }
  ShareReservation(ShareReservation&& other) noexcept;
  ShareReservation& operator=(ShareReservation&& other) noexcept;

  // Reserves `access` (GENERIC_READ, GENERIC_WRITE, GENERIC_ALL, DELETE)
  // with `shareMode` (FILE_SHARE_*) on the file open at `descriptor`.
  // Returns ERROR_SHARING_VIOLATION when a handle of the file conflicts. A
  // file that this process may not read cannot carry markers; its handles
  // are then not checked.
  static DWORD Take(int descriptor, DWORD access, DWORD shareMode, ShareReservation& out);

  void Release();

 private:
  int lockDescriptor_ = -1;
};

// ERROR_SHARING_VIOLATION when a handle holds the file at `hostPath` without
// sharing deletion (so that it may not be deleted, renamed or replaced);
// ERROR_SUCCESS otherwise, also when there is no such file.
DWORD CheckDeleteSharing(const std::string& hostPath);

}  // namespace platform
