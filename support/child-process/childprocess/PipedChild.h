// A program run as a child process whose standard input and output are
// pipes to this process, talked to by lines: how the logon demo drives the
// service double and the tests drive the programs they start. The child
// inherits this process's environment (and with it the platform root),
// with the given variables on top. Nothing outlives the object: a child
// still running when it goes is killed and reaped, and both pipes close.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "childprocess/Descriptor.h"

namespace childprocess {

class PipedChild {
 public:
  using Environment = std::map<std::string, std::string>;

  // Throws std::system_error when the pipes cannot be made or the program
  // cannot start; nothing is left open then.
  PipedChild(const std::string& program, const std::vector<std::string>& arguments,
             const Environment& overrides = {});
  ~PipedChild();
  PipedChild(const PipedChild&) = delete;
  PipedChild& operator=(const PipedChild&) = delete;

  // The child's process id; -1 once it has been reaped.
  pid_t Pid() const { return pid_; }

  enum class Read { kLine, kClosed, kSilent };
  // The next line the child writes, without its end, into `line` (left
  // empty unless the answer is kLine). kClosed when the child closed its
  // output, kSilent when it wrote no whole line within `patience`.
  Read ReadLine(std::string& line, std::chrono::milliseconds patience);

  // Whether the whole line reached the pipe; false once the child stopped
  // reading.
  bool WriteLine(const std::string& line);
  // The end of the child's input, which tells a line-driven child to stop.
  void CloseInput() { input_.Close(); }

  void Kill();

  struct Exit {
    // The exit code, or 128 plus the signal that ended the child; -1 when
    // it had already been reaped.
    int status;
    // Whether the child outlived the grace and was killed.
    bool killed;
  };
  // Waits at most `grace` for the child to end, then kills it; reaps it
  // either way.
  Exit Wait(std::chrono::milliseconds grace);

 private:
  int Reap();

  pid_t pid_ = -1;
  Descriptor input_;
  Descriptor output_;
  std::string buffered_;
};

}  // namespace childprocess
