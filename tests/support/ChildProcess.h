// A helper program that a test runs as a child process, talking to it by
// lines on its standard input and output. The child inherits the test's
// environment (and so its platform root), with the variables given on top.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace testsupport {

class ChildProcess {
 public:
  using Environment = std::map<std::string, std::string>;

  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const Environment& overrides = {}) {
    // A child that ended early makes writes fail instead of ending the test.
    ::signal(SIGPIPE, SIG_IGN);
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "cannot make pipes for " << program;
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);

    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = Merge(overrides);
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<char*> envp = Pointers(environmentTexts);
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
      ADD_FAILURE() << "cannot start " << program;
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
  }

  ~ChildProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    if (input_ >= 0) ::close(input_);
    if (output_ >= 0) ::close(output_);
  }

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // The next line the child writes, without its end; empty when the child
  // closed its output or wrote nothing for `patience` (Ended() then holds).
  std::string ReadLine(std::chrono::milliseconds patience = std::chrono::minutes(1)) {
    for (;;) {
      const std::size_t end = buffered_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return line;
      }
      pollfd readable{output_, POLLIN, 0};
      if (::poll(&readable, 1, static_cast<int>(patience.count())) <= 0) {
        ADD_FAILURE() << "the child wrote no line";
        ended_ = true;
        return {};
      }
      char chunk[256];
      const ssize_t count = ::read(output_, chunk, sizeof(chunk));
      if (count <= 0) {
        ended_ = true;
        return {};
      }
      buffered_.append(chunk, static_cast<std::size_t>(count));
    }
  }

  // The lines the child writes before the line `last`. A child that closes
  // its output or falls silent first is a failure, and its lines so far are
  // the answer, so that a dead child ends the reading.
  std::vector<std::string> ReadLinesUntil(const std::string& last) {
    std::vector<std::string> lines;
    for (std::string line = ReadLine(); line != last; line = ReadLine()) {
      if (ended_) {
        ADD_FAILURE() << "the child ended its output before \"" << last << "\"";
        break;
      }
      lines.push_back(std::move(line));
    }
    return lines;
  }

  // Whether a read found the child's output closed, or found it silent.
  bool Ended() const { return ended_; }

  void WriteLine(const std::string& line) {
    const std::string text = line + '\n';
    if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      ADD_FAILURE() << "cannot write to the child";
    }
  }

  void Kill() { ::kill(pid_, SIGKILL); }

  // The exit code, or 128 plus the signal that ended the child.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  static std::vector<std::string> Merge(const Environment& overrides) {
    std::vector<std::string> texts;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (!overrides.contains(text.substr(0, text.find('=')))) texts.push_back(text);
    }
    for (const auto& [name, value] : overrides) texts.push_back(name + '=' + value);
    return texts;
  }

  static std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffered_;
  bool ended_ = false;
};

}  // namespace testsupport
