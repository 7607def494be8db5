// A tool run as a child process the way a user runs it: its standard output
// on a pipe, its standard error on a pipe or, for the progress a user sees,
// on a pseudo-terminal. Whatever the tool prints is kept; a tool that runs
// past the limit is killed.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace toolstest {

struct ToolRun {
  // The exit code, or 128 plus the signal that ended the tool (134 for an
  // abort).
  int exit = -1;
  std::string out;
  std::string err;

  // The first line of standard error, without its end.
  std::string FirstErrorLine() const;
};

enum class ErrorOutput { kPipe, kTerminal };

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                ErrorOutput errorOutput = ErrorOutput::kPipe,
                std::chrono::seconds limit = std::chrono::seconds(120));

}  // namespace toolstest
