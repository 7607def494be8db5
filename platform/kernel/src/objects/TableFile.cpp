/*
 * Opens or creates the table's file in a namespace folder and maps it shared, so that all
 * processes using the folder work on the same memory. Sizing the file, mapping it and the first
 * initialisation happen under one exclusive file lock, and the magic decides whether the table
 * still has to be initialised.
 */
#include "objects/TableFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/WinError.h"

namespace platform::kernel {

namespace {

// Sets only what must not stay zero: a newly grown file reads as zeros, which already means free
// slots and no sleepers.
void InitializeTable(SharedTable& table) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  // If a process dies holding the mutex, the next locker is told so instead of blocking forever.
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&table.lock, &attributes);
  pthread_mutexattr_destroy(&attributes);
  table.nextSerial = 1;
  table.magic = kTableMagic;
}

}  // namespace

// The file lock keeps a second process from initialising the table too.
SharedTable* MapTable(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = folder + "/table-v" + std::to_string(kLayoutVersion);
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return nullptr;
  }
  void* memory = MAP_FAILED;
  struct stat status {};
  // Only a file that is too short is resized, so an existing table keeps its contents.
  if (::flock(descriptor, LOCK_EX) == 0 && ::fstat(descriptor, &status) == 0 &&
      (status.st_size >= static_cast<off_t>(sizeof(SharedTable)) ||
       ::ftruncate(descriptor, sizeof(SharedTable)) == 0)) {
    memory =
        ::mmap(nullptr, sizeof(SharedTable), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
  }
  // Saved here because the unlock and close below may overwrite errno.
  const int savedErrno = errno;
  if (memory != MAP_FAILED) {
    auto* table = static_cast<SharedTable*>(memory);
    if (table->magic != kTableMagic) InitializeTable(*table);
  }
  // The mapping keeps the open file, and with it the lock, alive.
  ::flock(descriptor, LOCK_UN);
  ::close(descriptor);
  if (memory == MAP_FAILED) {
    SetLastError(Win32ErrorFromErrno(savedErrno));
    return nullptr;
  }
  return static_cast<SharedTable*>(memory);
}

}  // namespace platform::kernel
