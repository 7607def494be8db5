// Whether a thread or process still runs, told from the host's process
// table: a thread that ended is gone from it or a zombie, and a new thread
// with the same id has another start time.
#pragma once

#include <cstdint>
#include <optional>

#include "objects/SharedTable.h"

namespace platform::kernel {

// The start time of a running thread (tid == pid: the process's main
// thread); nullopt when it does not run.
std::optional<std::uint64_t> StartTimeOf(std::int32_t pid, std::int32_t tid);

// The calling thread, its start time read once.
const ThreadIdentity& CurrentThread();
// Makes the next CurrentThread read it again: in the child of a fork, whose
// one thread inherits the parent thread's record.
void ForgetCurrentThread();

bool IsRunning(const ThreadIdentity& thread);

}  // namespace platform::kernel
