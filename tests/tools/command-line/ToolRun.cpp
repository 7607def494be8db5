/*
 * Starts a program in a child process, collects what it writes on both outputs, and turns its end
 * into one exit number. RunTool sets up the descriptors and forks, Exec replaces the child with
 * the program, and Drain reads in the parent until both outputs close or the limit passes. Only
 * then is the child killed if it is late, and waited for.
 */
#include "tools/command-line/ToolRun.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace toolstest {

namespace {

// Runs in the child and never returns. The argv pointers borrow the caller's strings, which live
// until execv replaces the process. If execv fails, _exit gives 127 without flushing stdio buffers
// copied from the parent.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Reads both descriptors until both are closed or the time is up.
bool Drain(int outFd, int errFd, std::string& out, std::string& err,
           std::chrono::steady_clock::time_point deadline) {
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&out, &err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // A failed poll, such as one interrupted by a signal, goes round again with the remaining time
    // computed afresh.
    if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0) continue;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // A closed descriptor is set to -1, which poll ignores. Hang-ups are reported without being
      // asked for, so the end of an output reaches the read below.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        // End of file, or EIO once the terminal's last writer is gone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

}  // namespace

// A terminal ends lines with "\r\n" and progress may use a bare "\r", so either character ends the
// line: "50%\r100%" gives "50%".
std::string ToolRun::FirstErrorLine() const { return err.substr(0, err.find_first_of("\r\n")); }

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments, ErrorOutput errorOutput,
                std::chrono::seconds limit) {
  int outPipe[2];
  // Close-on-exec keeps the pipe's own descriptors out of the tool; the copies dup2 makes do not
  // carry the flag and survive.
  if (pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  int errFd = -1;
  pid_t pid = -1;
  if (errorOutput == ErrorOutput::kTerminal) {
    pid = forkpty(&errFd, nullptr, nullptr, nullptr);
    if (pid == 0) {
      // Standard error (and input) stay the terminal; the results go to a pipe.
      dup2(outPipe[1], STDOUT_FILENO);
      Exec(program, arguments);
    }
  } else {
    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid = fork();
    if (pid == 0) {
      dup2(outPipe[1], STDOUT_FILENO);
      dup2(errPipe[1], STDERR_FILENO);
      const int none = open("/dev/null", O_RDONLY);
      dup2(none, STDIN_FILENO);
      Exec(program, arguments);
    }
    close(errPipe[1]);
    errFd = errPipe[0];
  }
  // While the parent held a write end, the pipe would never report its end and Drain would wait
  // out the whole limit.
  close(outPipe[1]);
  if (pid < 0) throw std::runtime_error("fork");
  ToolRun run;
  const bool ended = Drain(outPipe[0], errFd, run.out, run.err, std::chrono::steady_clock::now() + limit);
  // The kill has to come before waitpid, which would otherwise block on a tool that hangs. Such a
  // tool gives 128 + 9 = 137.
  if (!ended) kill(pid, SIGKILL);
  close(outPipe[0]);
  close(errFd);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace toolstest
