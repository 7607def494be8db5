#include "childprocess/PipedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/pidfd.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

extern char** environ;

namespace childprocess {

namespace {

std::vector<std::string> MergedEnvironment(const PipedChild::Environment& overrides) {
  std::vector<std::string> texts;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (!overrides.contains(text.substr(0, text.find('=')))) texts.push_back(text);
  }
  for (const auto& [name, value] : overrides) texts.push_back(name + '=' + value);
  return texts;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A pipe whose ends this process does not pass on to any other child.
void MakePipe(Descriptor& readEnd, Descriptor& writeEnd) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make a pipe");
  }
  readEnd = Descriptor(ends[0]);
  writeEnd = Descriptor(ends[1]);
}

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  void Dup(int fd, int target) { ::posix_spawn_file_actions_adddup2(&actions_, fd, target); }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Polls one descriptor until it is ready or the deadline passes: above
// zero when ready, zero when the time ran out, below zero when it failed. A
// signal that interrupts the wait resumes it with the time left.
int PollUntil(pollfd& descriptor, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const int ready = ::poll(&descriptor, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready >= 0 || errno != EINTR) return ready;
  }
}

}  // namespace

PipedChild::PipedChild(const std::string& program, const std::vector<std::string>& arguments,
                       const Environment& overrides) {
  // A child that ended early makes writes fail instead of ending this
  // process.
  ::signal(SIGPIPE, SIG_IGN);
  Descriptor childInput;
  Descriptor childOutput;
  MakePipe(childInput, input_);
  MakePipe(output_, childOutput);
  SpawnActions actions;
  actions.Dup(childInput.Get(), STDIN_FILENO);
  actions.Dup(childOutput.Get(), STDOUT_FILENO);

  std::vector<std::string> argumentTexts{program};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environmentTexts = MergedEnvironment(overrides);
  std::vector<char*> argv = Pointers(argumentTexts);
  std::vector<char*> envp = Pointers(environmentTexts);
  const int failure =
      ::posix_spawn(&pid_, program.c_str(), actions.Get(), nullptr, argv.data(), envp.data());
  if (failure != 0) {
    pid_ = -1;
    throw std::system_error(failure, std::generic_category(), "cannot start " + program);
  }
  // The child's ends close here, so that the child's exit closes its output.
}

PipedChild::~PipedChild() {
  Kill();
  Reap();
}

PipedChild::Read PipedChild::ReadLine(std::string& line, std::chrono::milliseconds patience) {
  line.clear();
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const std::size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      line.assign(buffered_, 0, end);
      buffered_.erase(0, end + 1);
      return Read::kLine;
    }
    // The patience is for the whole line, however many pieces it comes in.
    pollfd readable{output_.Get(), POLLIN, 0};
    if (PollUntil(readable, deadline) <= 0) return Read::kSilent;
    char chunk[256];
    ssize_t count;
    do {
      count = ::read(output_.Get(), chunk, sizeof(chunk));
    } while (count < 0 && errno == EINTR);
    if (count <= 0) return Read::kClosed;
    buffered_.append(chunk, static_cast<std::size_t>(count));
  }
}

bool PipedChild::WriteLine(const std::string& line) {
  if (!input_.IsOpen()) return false;
  const std::string text = line + '\n';
  // A pipe may take a long line in pieces.
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t count = ::write(input_.Get(), text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

void PipedChild::Kill() {
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

PipedChild::Exit PipedChild::Wait(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return {-1, false};
  bool killed = false;
  // A process descriptor turns readable when the child ends, so the grace
  // is one poll. Kernels without them (before 5.3) wait without a bound.
  const Descriptor process(::pidfd_open(pid_, 0));
  if (process.IsOpen()) {
    pollfd ended{process.Get(), POLLIN, 0};
    if (PollUntil(ended, std::chrono::steady_clock::now() + grace) == 0) {
      Kill();
      killed = true;
    }
  }
  return {Reap(), killed};
}

int PipedChild::Reap() {
  if (pid_ <= 0) return -1;
  int status = 0;
  pid_t reaped;
  do {
    reaped = ::waitpid(pid_, &status, 0);
  } while (reaped < 0 && errno == EINTR);
  pid_ = -1;
  if (reaped < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace childprocess
