// A helper program that a test runs as a child process, talking to it by
// lines on its standard input and output. The child inherits the test's
// environment (and so its platform root), with the variables given on top.
// What goes wrong with the child is a test failure, never a throw.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "childprocess/PipedChild.h"

namespace testsupport {

class ChildProcess {
 public:
  using Environment = childprocess::PipedChild::Environment;

  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const Environment& overrides = {}) {
    try {
      child_.emplace(program, arguments, overrides);
    } catch (const std::system_error& error) {
      ADD_FAILURE() << error.what();
    }
  }

  pid_t Pid() const { return child_ ? child_->Pid() : -1; }

  // The next line the child writes, without its end; empty when the child
  // closed its output or wrote nothing for `patience` (Ended() then holds).
  std::string ReadLine(std::chrono::milliseconds patience = std::chrono::minutes(1)) {
    std::string line;
    const Read read = child_ ? child_->ReadLine(line, patience) : Read::kClosed;
    if (read == Read::kSilent) ADD_FAILURE() << "the child wrote no line";
    if (read != Read::kLine) ended_ = true;
    return line;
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
    if (!child_ || !child_->WriteLine(line)) ADD_FAILURE() << "cannot write to the child";
  }

  void Kill() {
    if (child_) child_->Kill();
  }

  // The exit code, or 128 plus the signal that ended the child. A child
  // that has not ended within two minutes is hung: a failure, killed.
  int Wait() {
    if (!child_) return -1;
    const childprocess::PipedChild::Exit exit = child_->Wait(std::chrono::minutes(2));
    if (exit.killed) ADD_FAILURE() << "the child did not end";
    return exit.status;
  }

 private:
  using Read = childprocess::PipedChild::Read;

  // Empty when the program did not start.
  std::optional<childprocess::PipedChild> child_;
  bool ended_ = false;
};

}  // namespace testsupport
