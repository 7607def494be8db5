#include "registry/HiveStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "registry/HiveChangeCounter.h"
#include "registry/HiveFormat.h"
#include "locale/LocaleTables.h"
#include "paths/PlatformRootOfThisThread.h"
#include "text/WideStrings.h"
#include "platform/WinError.h"

namespace platform::registry {

namespace {

// A hive larger than this is taken as damaged rather than read into memory.
constexpr off_t kMaxHiveSize = 256 << 20;
constexpr DWORD kRegSz = 1;

const char* FileName(HiveId hive) {
  switch (hive) {
    case HiveId::LocalMachine: return "HKLM";
    case HiveId::CurrentUser: return "HKCU";
    case HiveId::Users: return "HKU";
  }
  return "";
}

// What identifies one version of the hive file: a replaced file has another
// inode, and a rewritten one other times or size.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  static FileIdentity Of(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
  }
  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

// A hive that has never been written: empty, except that the current user's
// regional settings come from the locale table until they are written.
std::unique_ptr<Key> NewHive(HiveId hive) {
  auto root = std::make_unique<Key>(L"");
  if (hive == HiveId::CurrentUser) {
    Key& international = root->AddSubkey(L"Control Panel").AddSubkey(L"International");
    for (const auto& [name, text] : RegionalValues(CurrentLocale())) {
      international.SetValue(Utf8ToWide(name).value_or(L""), kRegSz,
                             WideToUtf16Bytes(Utf8ToWide(text).value_or(L"") + L'\0'));
    }
  }
  return root;
}

DWORD LastErrno() { return Win32ErrorFromErrno(errno); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Moves the whole buffer through read or write, resuming after interrupts
// and short transfers; false when the file ends or fails first.
template <typename Byte, typename Transfer>
bool TransferAll(int fd, Byte* bytes, std::size_t size, Transfer transfer) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t moved = transfer(fd, bytes + done, size - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    done += static_cast<std::size_t>(moved);
  }
  return true;
}

// Opens (creating) the lock file of a hive, and its folder on first use.
int OpenLockFile(const std::string& lockPath) {
  const auto openLock = [&] { return open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); };
  int fd = openLock();
  if (fd < 0 && errno == ENOENT) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(lockPath).parent_path(), ignored);
    fd = openLock();
  }
  return fd;
}

class Hive {
 public:
  explicit Hive(HiveId id) : id_(id) {}

  DWORD Access(bool exclusive, const std::function<DWORD(Key&, bool&)>& work) {
    std::lock_guard guard(mutex_);
    const std::string& path = HivePath();
    bool unchanged = false;
    if (!exclusive && IsCurrent(path)) return work(*tree_, unchanged);
    return AccessLocked(exclusive, path, work);
  }

  // The version of the hive in memory once it is the one on disk; 0 when the
  // hive cannot be read. An unchanged shared count answers without a system
  // call; otherwise the hive is read as a reader reads it.
  std::uint64_t Version() {
    std::lock_guard guard(mutex_);
    const std::string& path = HivePath();
    if (tree_ && path == path_ && counter_.IsMappedFor(path) && counter_.Load() == seenCount_) {
      return version_;
    }
    const DWORD result = AccessLocked(false, path, [](Key&, bool&) { return DWORD{ERROR_SUCCESS}; });
    return result == ERROR_SUCCESS ? version_ : 0;
  }

 private:
  // Built in place under the hive's lock: a log record asks for the version
  // of the user's hive, and an unchanged root then costs no allocation.
  const std::string& HivePath() {
    currentPath_.assign(PlatformRootOfThisThread());
    currentPath_ += "/registry/";
    currentPath_ += FileName(id_);
    currentPath_ += ".hive";
    return currentPath_;
  }

  // Under the hive's lock file: brings the hive in memory up to date with
  // the file and runs `work` on it, writing the hive when work changed it.
  DWORD AccessLocked(bool exclusive, const std::string& path,
                     const std::function<DWORD(Key&, bool&)>& work) {
    const std::string lockPath = path + ".lock";
    FileDescriptor lock(OpenLockFile(lockPath));
    if (!lock.IsOpen()) return LastErrno();
    while (flock(lock.Get(), exclusive ? LOCK_EX : LOCK_SH) != 0) {
      if (errno != EINTR) return LastErrno();
    }
    // A reader that cannot map the shared count still reads the hive; only
    // a writer needs it, to tell the others.
    const bool counted = counter_.Map(path, lockPath);
    if (exclusive && !counted) return ERROR_NOT_ENOUGH_MEMORY;
    if (const DWORD error = Refresh(path); error != ERROR_SUCCESS) return error;
    // Under the lock no writer is half-way: the count belongs to this file.
    if (counted) seenCount_ = counter_.Load();

    bool changed = false;
    DWORD result = ERROR_SUCCESS;
    try {
      result = work(*tree_, changed);
    } catch (...) {
      // A change that failed half-way is not kept: the hive is read again.
      if (exclusive) Replace(nullptr);
      throw;
    }
    if (result != ERROR_SUCCESS || !changed) return result;
    if (const DWORD error = Write(path); error != ERROR_SUCCESS) {
      Replace(nullptr);  // the change is not on disk: read the hive again next time
      return error;
    }
    ++version_;
    return ERROR_SUCCESS;
  }

  // Whether the hive in memory is the one on disk, told by one stat of the
  // file. A reader needs no lock then: writers replace the file by rename,
  // so the file is never seen half written.
  bool IsCurrent(const std::string& path) const {
    if (!tree_ || path != path_) return false;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return errno == ENOENT && !exists_;
    return exists_ && FileIdentity::Of(status) == identity_;
  }

  // Reads the hive file when it is not the one in memory.
  DWORD Refresh(const std::string& path) {
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
      if (errno != ENOENT) return LastErrno();
      if (!tree_ || path != path_ || exists_) {
        Replace(NewHive(id_));
        path_ = path;
        exists_ = false;
      }
      return ERROR_SUCCESS;
    }
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) return LastErrno();
    const FileIdentity identity = FileIdentity::Of(status);
    if (tree_ && path == path_ && exists_ && identity == identity_) return ERROR_SUCCESS;

    Replace(nullptr);
    if (status.st_size > kMaxHiveSize) return ERROR_BADDB;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    if (!TransferAll(file.Get(), bytes.data(), bytes.size(), read)) return ERROR_BADDB;
    Replace(ParseHive(bytes));
    if (!tree_) return ERROR_BADDB;
    path_ = path;
    exists_ = true;
    identity_ = identity;
    return ERROR_SUCCESS;
  }

  DWORD Write(const std::string& path) {
    const std::string next = path + ".new";
    DWORD error = ERROR_SUCCESS;
    {
      FileDescriptor file(open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
      if (!file.IsOpen()) return LastErrno();
      const std::vector<std::uint8_t> bytes = SerializeHive(*tree_);
      if (!TransferAll(file.Get(), bytes.data(), bytes.size(), write) || fsync(file.Get()) != 0) {
        error = LastErrno();
      }
    }
    // Raised before the file is replaced: a process that still finds the old
    // count has not missed the change, and a crash in between costs the
    // others no more than one needless read.
    if (error == ERROR_SUCCESS) seenCount_ = counter_.Raise();
    if (error == ERROR_SUCCESS && rename(next.c_str(), path.c_str()) != 0) error = LastErrno();
    struct stat status {};
    if (error == ERROR_SUCCESS && stat(path.c_str(), &status) != 0) error = LastErrno();
    if (error != ERROR_SUCCESS) {
      unlink(next.c_str());
      return error;
    }
    identity_ = FileIdentity::Of(status);
    exists_ = true;
    return ERROR_SUCCESS;
  }

  // Every other tree in memory, or none, is a new version.
  void Replace(std::unique_ptr<Key> tree) {
    tree_ = std::move(tree);
    ++version_;
  }

  const HiveId id_;
  std::mutex mutex_;
  std::unique_ptr<Key> tree_;
  // Counts the trees and the changes written; never 0.
  std::uint64_t version_ = 1;
  std::string path_;
  // The path HivePath() built last, kept for its buffer.
  std::string currentPath_;
  bool exists_ = false;
  FileIdentity identity_;
  HiveChangeCounter counter_;
  // The shared count when the tree in memory was last known to be the file's.
  std::uint64_t seenCount_ = 0;
};

// Never destroyed: threads still read settings while the process's statics
// go.
Hive& TheHive(HiveId id) {
  static auto* const hives = new std::array<Hive, 3>{
      Hive(HiveId::LocalMachine), Hive(HiveId::CurrentUser), Hive(HiveId::Users)};
  return (*hives)[static_cast<std::size_t>(id)];
}

}  // namespace

DWORD ReadHive(HiveId hive, const std::function<DWORD(const Key& root)>& read) {
  return TheHive(hive).Access(false, [&](Key& root, bool&) { return read(root); });
}

DWORD ModifyHive(HiveId hive, const std::function<DWORD(Key& root, bool& changed)>& modify) {
  return TheHive(hive).Access(true, modify);
}

std::uint64_t HiveVersion(HiveId hive) { return TheHive(hive).Version(); }

}  // namespace platform::registry
