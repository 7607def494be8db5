// Handles of processes: the pseudo-handle of the calling process and the
// handles OpenProcess gives.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/HandleTable.h"
#include "platform/WinSecurity.h"

namespace platform::kernel {

class ProcessHandle final : public KernelObject {
 public:
  ProcessHandle(std::int32_t pid, std::uint64_t startTime, ACCESS_MASK access)
      : pid_(pid), startTime_(startTime), access_(access) {}

  bool Close() override { return true; }

  std::int32_t Pid() const { return pid_; }
  std::uint64_t StartTime() const { return startTime_; }
  ACCESS_MASK Access() const { return access_; }

 private:
  const std::int32_t pid_;
  const std::uint64_t startTime_;
  const ACCESS_MASK access_;
};

struct ProcessIdentity {
  std::int32_t pid;
  std::uint64_t startTime;
  bool isCurrent;
};

// The process a handle stands for, when the handle grants `access`; nullopt
// with ERROR_INVALID_HANDLE or ERROR_ACCESS_DENIED otherwise.
std::optional<ProcessIdentity> ResolveProcess(HANDLE process, ACCESS_MASK access);

}  // namespace platform::kernel
