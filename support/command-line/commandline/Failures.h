// How a tool ends: 0 when it did its work, 1 when an input could not be
// read or an output not written, 2 when it was used wrongly. Each failure
// is one line on standard error that begins with the tool's name and says
// what was wrong with which option or path.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace commandline {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitWrongUse = 2;

// A wrong use: "<tool>: <option>: <what>", exit 2.
class UsageError : public std::runtime_error {
 public:
  UsageError(std::string option, const std::string& what)
      : std::runtime_error(what), option_(std::move(option)) {}
  const std::string& Option() const { return option_; }

 private:
  std::string option_;
};

// An input that cannot be read or an output that cannot be written:
// "<tool>: <path>: <reason>", exit 1.
class InputError : public std::runtime_error {
 public:
  InputError(std::string path, const std::string& reason)
      : std::runtime_error(reason), path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Runs a tool's work and turns what it throws into the tool's message and
// exit code; any other exception is a failure (exit 1) with its text.
int Run(std::string_view tool, const std::function<int()>& work);

// Prints "<tool>: <subject>: <what>" on standard error.
void Complain(std::string_view tool, std::string_view subject, std::string_view what);

}  // namespace commandline
