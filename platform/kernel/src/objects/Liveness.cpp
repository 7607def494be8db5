/*
 * Tells whether a thread still runs by reading its start time from /proc and comparing it with a
 * recorded one. The calling thread's identity is read on first use and kept per thread, until
 * ForgetCurrentThread clears it.
 */
#include "objects/Liveness.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string>
#include <string_view>

namespace platform::kernel {

std::optional<std::uint64_t> StartTimeOf(std::int32_t pid, std::int32_t tid) {
  const std::string path =
      "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat";
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  char buffer[1024];
  const ssize_t length = ::read(descriptor, buffer, sizeof(buffer));
  ::close(descriptor);
  if (length <= 0) return std::nullopt;

  // "<tid> (<name>) <state> ..." with the start time as field 22; the name
  // may hold spaces and parentheses, so the fields count from its last ')'.
  std::string_view stat(buffer, static_cast<std::size_t>(length));
  const std::size_t nameEnd = stat.rfind(')');
  // The state letter stands two places after the ')', past a space, and must exist for front() to
  // be valid.
  if (nameEnd == std::string_view::npos || nameEnd + 2 >= stat.size()) return std::nullopt;
  stat.remove_prefix(nameEnd + 2);
  // A zombie (Z) or dead (X) thread may still have its entry, but counts as ended.
  if (stat.front() == 'Z' || stat.front() == 'X') return std::nullopt;
  // The text now starts at field 3, the state, so skipping 19 spaces leads to field 22.
  constexpr int kFieldsBeforeStartTime = 22 - 3;
  for (int field = 0; field < kFieldsBeforeStartTime; ++field) {
    const std::size_t space = stat.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    stat.remove_prefix(space + 1);
  }
  std::uint64_t startTime = 0;
  // The number ends at the first character that is not a digit, so the fields after it do no harm.
  const auto [end, error] = std::from_chars(stat.data(), stat.data() + stat.size(), startTime);
  if (error != std::errc()) return std::nullopt;
  return startTime;
}

namespace {
thread_local std::optional<ThreadIdentity> currentThread;
}

const ThreadIdentity& CurrentThread() {
  if (!currentThread) {
    const std::int32_t pid = ::getpid();
    const std::int32_t tid = ::gettid();
    currentThread = ThreadIdentity{pid, tid, StartTimeOf(pid, tid).value_or(0)};
  }
  return *currentThread;
}

void ForgetCurrentThread() { currentThread.reset(); }

bool IsRunning(const ThreadIdentity& thread) {
  const std::optional<std::uint64_t> startTime = StartTimeOf(thread.pid, thread.tid);
  // The id alone is not enough, since the host may give it to a new thread; that one has another
  // start time.
  return startTime && *startTime == thread.startTime;
}

}  // namespace platform::kernel
