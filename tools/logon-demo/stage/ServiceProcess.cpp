/*
 * Starts a program and talks to it in text lines over its standard input and output. The
 * constructor waits for "ready"; after that Command expects "ok", and Query one printed line
 * followed by "ok". Answers carry no label and are matched to requests by order alone, so each
 * must be read before the next request is sent. The destructor sends "end" and waits for the
 * program to exit.
 */
#include "stage/ServiceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace logondemo {

namespace {

// How long the double may think about one command: a face-mode enrolment
// codes several photos.
constexpr int kAnswerPatienceMs = 60'000;

}  // namespace

ServiceProcess::ServiceProcess(const std::string& program,
                               const std::vector<std::string>& arguments) {
  // A double that ended early makes writes fail instead of ending the demo.
  ::signal(SIGPIPE, SIG_IGN);
  int toChild[2];
  int fromChild[2];
  // Close-on-exec leaves the child with only the two copies made by dup2, which don't carry the
  // flag.
  if (::pipe2(toChild, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  if (::pipe2(fromChild, O_CLOEXEC) != 0) {
    ::close(toChild[0]);
    ::close(toChild[1]);
    throw std::runtime_error("cannot make a pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into texts, so texts must not change or go before the spawn.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  // The double inherits the environment, and with it the platform root.
  const int spawned =
      ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  // The parent's copies of the child's ends are closed by now, so reading output_ can report end
  // of file once the child has exited.
  input_ = toChild[1];
  output_ = fromChild[0];
  if (spawned != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + program);
  }
  if (ReadLine() != "ready") throw std::runtime_error(program + " did not get ready");
}

ServiceProcess::~ServiceProcess() {
  if (pid_ > 0) {
    const std::string end = "end\n";
    // If "end" can't be delivered the child is killed, as waitpid below blocks until it exits.
    if (::write(input_, end.data(), end.size()) != static_cast<ssize_t>(end.size())) {
      ::kill(pid_, SIGKILL);
    }
    ::close(input_);
    input_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (input_ >= 0) ::close(input_);
  if (output_ >= 0) ::close(output_);
}

void ServiceProcess::Command(const std::string& line) {
  WriteLine(line);
  const std::string answer = ReadLine();
  if (answer != "ok") throw std::runtime_error("the double answered \"" + line + "\" with " + answer);
}

std::string ServiceProcess::Query(const std::string& line) {
  WriteLine(line);
  std::string printed = ReadLine();
  // An error line isn't followed by "ok", so this must be checked before the second ReadLine,
  // which would otherwise wait for a line that doesn't come.
  if (printed.starts_with("error")) {
    throw std::runtime_error("the double answered \"" + line + "\" with " + printed);
  }
  const std::string answer = ReadLine();
  if (answer != "ok") throw std::runtime_error("the double answered \"" + line + "\" with " + answer);
  return printed;
}

void ServiceProcess::WriteLine(const std::string& line) {
  const std::string text = line + '\n';
  if (::write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("the double has gone");
  }
}

std::string ServiceProcess::ReadLine() {
  for (;;) {
    // Bytes after the line end stay buffered for the next call: a chunk "42\nok\n" returns "42"
    // now and "ok" next time without reading.
    const std::size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    pollfd readable{output_, POLLIN, 0};
    // The patience starts anew with each chunk, not with each line.
    if (::poll(&readable, 1, kAnswerPatienceMs) <= 0) {
      throw std::runtime_error("the double did not answer");
    }
    char chunk[256];
    const ssize_t count = ::read(output_, chunk, sizeof(chunk));
    if (count <= 0) throw std::runtime_error("the double has gone");
    buffered_.append(chunk, static_cast<std::size_t>(count));
  }
}

}  // namespace logondemo
